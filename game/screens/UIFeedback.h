#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// The feedback box: its text goes out as the analytics event "Feedback".
class UIFeedback : public UIBase {
public:
    UIFeedback() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // Sends the text (an empty one too) and closes.
    void Submit();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::InputField> inputComment;
    engine::Ref<engine::Button> btnSubmit;
    engine::Ref<engine::Text> txtSubmit;

protected:
    void Start() override;
};
