#include "app/StartupHooks.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "net/Network.h"
#include "sdk/QovSDK.h"

namespace {

// The SDK host: runs the SDK's queued answers one per frame and ticks its server clock.
void MakeSdkHost() {
    if (engine::Scene::FindObjectOfType<VerumoSDK::QovSDK>(true) != nullptr) {
        return;
    }
    engine::GameObject* host = engine::GameObject::Create("QovSDK");
    host->AddComponent<VerumoSDK::QovSDK>();
    engine::Object::DontDestroyOnLoad(host);
}

}  // namespace

void StartupHooks::Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    auto done = std::make_shared<bool>(false);
    engine::Scene::AddLoadedHook([done] {
        if (*done) {
            return;
        }
        *done = true;
        MakeSdkHost();
        VerumoFW::Network::onAfterSceneLoad();
    });
}
