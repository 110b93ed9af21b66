#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace VerumoSDK {

// Serialisable holders of a list (one type argument) or a dictionary (two), so that either can
// travel where only records may; reached as VerumoApp::Serialization. Nothing makes one yet.
template <class... T>
class Serialization;

template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target_(std::move(target)) {}
    const std::vector<T>& ToList() const { return target_; }

    friend void to_json(nlohmann::json& j, const Serialization& s) { j = {{"target", s.target_}}; }
    friend void from_json(const nlohmann::json& j, Serialization& s) {
        s.target_ = j.at("target").template get<std::vector<T>>();
    }

private:
    std::vector<T> target_;
};

// A dictionary travels as two parallel lists, filled from it before serialisation and read back
// into a new dictionary after deserialisation (pairs up to the shorter list's length).
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> target) : target_(std::move(target)) {}
    const std::map<TKey, TValue>& ToDictionary() const { return target_; }

    // The serializer's two hooks.
    void OnBeforeSerialize() {
        keys_.clear();
        values_.clear();
        for (const auto& [key, value] : target_) {
            keys_.push_back(key);
            values_.push_back(value);
        }
    }
    void OnAfterDeserialize() {
        target_.clear();
        const std::size_t n = std::min(keys_.size(), values_.size());
        for (std::size_t i = 0; i < n; ++i) {
            target_.emplace(keys_[i], values_[i]);
        }
    }

    friend void to_json(nlohmann::json& j, const Serialization& s) {
        Serialization copy = s;
        copy.OnBeforeSerialize();
        j = {{"keys", copy.keys_}, {"values", copy.values_}};
    }
    friend void from_json(const nlohmann::json& j, Serialization& s) {
        s.keys_ = j.value("keys", std::vector<TKey>{});
        s.values_ = j.value("values", std::vector<TValue>{});
        s.OnAfterDeserialize();
    }

private:
    std::vector<TKey> keys_;
    std::vector<TValue> values_;
    std::map<TKey, TValue> target_;
};

}  // namespace VerumoSDK
