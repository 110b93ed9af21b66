/*
 * Waits out one frame, then starts the home screen's login once and removes its own object.
 */
#include "app/LoginAtStart.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/screens/UIHome.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

void LoginAtStart::Update() {
    if (++frames_ < 2) {
        return;  // the first frame runs first
    }
    // Destroyed before the lookup, so that a run without a home screen also ends after one try.
    engine::Object::Destroy(gameObject());
    // A runtime_error from the lookup, no UIHome entry or an entry of another type all leave this
    // null.
    UIHome* home = nullptr;
    try {
        const auto& screens = UIManager::Instance().uis;
        if (auto it = screens.find(UIName::UIHome); it != screens.end()) {
            home = dynamic_cast<UIHome*>(it->second.get());
        }
    } catch (const std::runtime_error&) {
        home = nullptr;
    }
    if (home == nullptr) {
        engine::Log::Error("--login: the scene has no home screen to log in from");
        return;
    }
    engine::Log::Info("--login: SDK login from the home screen");
    home->SdkLogin();
}
