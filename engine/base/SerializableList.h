#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// A record with one list field, `target`, so that a list can travel where only records may
// (JSON objects of the form {"target": [...]}). The wrapper shares the list it was given: changes
// to that list are seen through the wrapper and the other way round.
template <class T>
class SerializableList {
public:
    SerializableList() : target(std::make_shared<std::vector<T>>()) {}
    explicit SerializableList(std::shared_ptr<std::vector<T>> list)
        : target(list ? std::move(list) : std::make_shared<std::vector<T>>()) {}

    // The very list given to the constructor.
    const std::shared_ptr<std::vector<T>>& ToList() const { return target; }

    friend void to_json(nlohmann::json& j, const SerializableList& list) { j = {{"target", *list.target}}; }
    // A missing "target" gives an empty list; a value that is not an object, or a "target" of the
    // wrong kind, throws nlohmann::json::exception, as any other failed conversion does.
    friend void from_json(const nlohmann::json& j, SerializableList& list) {
        if (!j.is_object()) {
            throw nlohmann::json::type_error::create(
                302, std::string("a list wrapper must be an object, but is ") + j.type_name(), &j);
        }
        auto values = std::make_shared<std::vector<T>>();
        if (j.contains("target")) {
            *values = j.at("target").template get<std::vector<T>>();
        }
        list.target = std::move(values);
    }

    std::shared_ptr<std::vector<T>> target;
};
