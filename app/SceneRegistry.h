#pragma once

#include <functional>
#include <string>
#include <vector>

// The scenes the executable can start with (`--scene NAME`). "Main" is the game's first scene;
// the others are developer screens. Each entry builds its scene's objects for Scene::Load.
class SceneRegistry {
public:
    using Builder = std::function<void()>;

    static constexpr const char* kDefault = "Main";

    // Adds or replaces a scene.
    static void Register(const std::string& name, Builder build);
    // Every scene registered by the executable (RegisterAppScenes), "Main" included.
    static void RegisterAppScenes();
    // Loads the named scene; false when no scene of that name is registered.
    static bool Load(const std::string& name);
    static bool Has(const std::string& name);
    // The names in sorted order.
    static std::vector<std::string> Names();
    // "A, B, C": for the message of an unknown name.
    static std::string NameList();
};
