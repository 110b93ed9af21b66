/*
 * Collects a comment and sends it as an analytics event. The widgets are found at creation, the
 * captions and the empty input are set on each opening, and Start wires the close and submit
 * buttons.
 */
#include "game/screens/UIFeedback.h"

#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"

void UIFeedback::OnCreateUI() {
    txtTitle = screens::FindWidget<engine::Text>(*this, "BG/txtTitle");
    btnClose = screens::FindWidget<engine::Button>(*this, "BG/btnClose");
    inputComment = screens::FindWidget<engine::InputField>(*this, "BG/inputComment");
    btnSubmit = screens::FindWidget<engine::Button>(*this, "BG/btnSubmit");
    // The caption is a child of the submit button, hence the longer path.
    txtSubmit = screens::FindWidget<engine::Text>(*this, "BG/btnSubmit/txtSubmit");
}

void UIFeedback::OnOpenUI() {
    if (engine::Text* title = txtTitle.get()) {
        title->SetText("comment");
    }
    if (engine::Text* submit = txtSubmit.get()) {
        submit->SetText("Submit");
    }
    if (engine::InputField* input = inputComment.get()) {
        // Clears what was typed before, so a reopened box starts empty.
        input->SetText("");
    }
}

void UIFeedback::Start() {
    if (engine::Button* close = btnClose.get()) {
        close->onClick().AddListener(this, [this] { DoCloseUI(); });
    }
    if (engine::Button* submit = btnSubmit.get()) {
        submit->onClick().AddListener(this, [this] { Submit(); });
    }
}

void UIFeedback::Submit() {
    const engine::InputField* input = inputComment.get();
    // Without an input widget the event still goes out, with empty text, and the box still closes.
    VerumoSDK::VerumoApp::CustomEvent("Feedback", input != nullptr ? input->text() : std::string());
    DoCloseUI();
}

void UIFeedback::RemapReferences(const engine::CloneMap& map) {
    // The base remaps its own references first; the five below belong to this class.
    UIBase::RemapReferences(map);
    map.Remap(txtTitle);
    map.Remap(btnClose);
    map.Remap(inputComment);
    map.Remap(btnSubmit);
    map.Remap(txtSubmit);
}
