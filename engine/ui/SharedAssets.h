#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// Assets that scene objects share and change (render targets, materials), read from a JSON
// file <resource root>/<path>.json. The same path gives the same object while anything holds
// it, so every reference of a scene to one asset meets the same pixels and properties.
template <class T>
class SharedAssets {
public:
    // Makes the asset from the file's JSON; null with `error` set when the JSON is unusable.
    using Maker = std::function<std::shared_ptr<T>(const nlohmann::json& file, std::string& error)>;

    static std::shared_ptr<T> Load(std::string_view kind, std::string_view path, const Maker& make) {
        std::optional<std::filesystem::path> file = Resources::FilePath(path, ".json");
        if (!file) {
            Log::Error(std::string(kind) + " " + std::string(path) + ": the path is not usable");
            return nullptr;
        }
        // Keyed by the file, so a changed resource root does not hand out the old root's asset.
        auto& cache = Cache();
        const std::string key = file->string();
        if (auto it = cache.find(key); it != cache.end()) {
            if (std::shared_ptr<T> alive = it->second.lock()) {
                return alive;
            }
        }
        std::string error;
        std::shared_ptr<T> made = Read(*file, make, error);
        if (!made) {
            Log::Error(std::string(kind) + " " + std::string(path) + ": " + error);
            return nullptr;
        }
        cache[key] = made;
        return made;
    }

private:
    static std::map<std::string, std::weak_ptr<T>>& Cache() {
        static std::map<std::string, std::weak_ptr<T>> cache;
        return cache;
    }
    static std::shared_ptr<T> Read(const std::filesystem::path& file, const Maker& make, std::string& error) {
        std::optional<std::string> text = Resources::ReadFile(file, &error);
        if (!text) {
            return nullptr;
        }
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object()) {
            error = "the file is no JSON object";
            return nullptr;
        }
        return make(json, error);
    }
};

}  // namespace engine
