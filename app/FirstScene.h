#pragma once

#include <string>

// The game's first scene, "Main": the UI canvas whose root carries UIManager (with its pop-up
// layer on a second canvas drawn above it), the AudioManager object with its music and effect
// sources, the camera with SetCameraAndCanvas over the two canvas scalers, and the home screen
// UIHome from its template when the game provides one.
class FirstScene {
public:
    static constexpr const char* kName = "Main";
    static constexpr const char* kHomeTemplate = "Prefabs/UI/UIHome";

    // Loads the scene (replacing the current one). The objects' creation moments run when the
    // load ends, their Start before the next frame's updates.
    static void Load();
    // Makes the scene's objects; for Scene::Load.
    static void Build();
};
