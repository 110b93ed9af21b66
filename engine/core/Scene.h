#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// The current scene: its root objects, scene loads and scene-wide searches. Searches run over
// objects in creation order, so "the first one found" is the oldest.
class Scene {
public:
    static const std::string& name();

    // Destroys every object not kept with DontDestroyOnLoad (their OnDisable/OnDestroy run), then
    // runs `build` to create the new scene's objects. Objects created by `build` get their Awake
    // and OnEnable only after `build` returns (in creation order, parents before children), then
    // the scene-loaded hooks run, and every Start runs in the next frame before any per-frame
    // step. Requested during a frame, the load happens at the end of that frame.
    static void Load(std::string name, std::function<void()> build);
    // Load whose objects are the instances of the given templates (resource paths), in order.
    // False (and a logged error per template) when one is unusable; the others still load.
    static bool LoadTemplates(std::string name, const std::vector<std::string>& templatePaths);
    // Destroys every object not kept across loads at once.
    static void Unload();

    // Hooks run after each scene load, after its objects' Awake and OnEnable, before any Start.
    static int AddLoadedHook(std::function<void()> hook);
    static void RemoveLoadedHook(int id);

    // Roots of the scene (without persistent objects), in sibling order.
    static std::vector<GameObject*> RootObjects();
    // Roots kept across loads.
    static std::vector<GameObject*> PersistentRootObjects();
    // Active object by name (the oldest of that name; objects awaiting destruction are skipped),
    // or by path from a root ("Canvas/UIHome").
    static GameObject* Find(std::string_view nameOrPath);

    // Every live component, in creation order of their objects; inactive objects only when asked.
    static std::vector<Component*> AllComponents(bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (Component* c : AllComponents(includeInactive)) {
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Component* c : AllComponents(includeInactive)) {
            if (auto* t = dynamic_cast<T*>(c)) {
                out.push_back(t);
            }
        }
        return out;
    }
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Scene::FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Scene::FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
