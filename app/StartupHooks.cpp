/*
 * Runs the two network start-up calls once, after the first scene load.
 */
#include "app/StartupHooks.h"

#include <memory>

#include "engine/core/Scene.h"
#include "net/Network.h"
#include "sdk/Http.h"

void StartupHooks::Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // Shared by copies of the hook, so a later scene load finds it set.
    auto done = std::make_shared<bool>(false);
    engine::Scene::AddLoadedHook([done] {
        if (*done) {
            return;
        }
        *done = true;
        VerumoSDK::Http::onAfterSceneLoad();
        VerumoFW::Network::onAfterSceneLoad();
    });
}
