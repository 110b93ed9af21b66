#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// The title screen: version, play and settings. It lives in the first scene (made from its
// template there) and registers itself in the screen table; play hides it and opens the
// in-game screen.
//
// Template fields (besides the screen base's): "txtName" (text), "btnNoAds" (button).
class UIHome : public UIBase {
public:
    UIHome();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // The play caption: "play" in every language.
    void OnLanguageChange();
    // The first run of a record sends "F_GameStart" once (the flag is saved with the next save).
    void OnPlayerDataChange();
    void CloseBtnNoAds();
    // Sets the level to play and opens the in-game screen.
    void OnEnter();
    // The login routine that nothing calls.
    void SdkLogin();
    void InitLogin(const std::string& uid);
    void Login();

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Text> txtVersion;
    engine::Ref<engine::Button> btnStart;
    engine::Ref<engine::Text> txtStart;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Button> btnNoAds;
    bool isLogined = false;

protected:
    void Start() override;
    // Replaces the base's: only the language listener is removed.
    void OnDestroy() override;

private:
    void RegisterInTable();
    // Attribution answer: an empty login name becomes the advertising id.
    void OnIsOrganic();
};
