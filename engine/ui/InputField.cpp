/*
 * Edits one line of text kept as UTF-8 in text_, with its limit and rules applied per code point.
 * A click or selection starts editing, OnUpdateSelected then takes the frame's typing from Input,
 * and Escape, Return, deselection or disabling ends it. Incoming text goes through Append, which
 * filters each character; Changed then redraws and, if asked, tells listeners. The display is
 * built from text_ by Refresh and never read back.
 */
#include "engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Utf8.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr double kCaretBlinkSeconds = 0.5;

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

// The editing state and this class's three events are left at their defaults, so a copy starts
// unfocused and without the source's listeners. Both component references still point at the
// source's objects until RemapReferences runs.
InputField::InputField(const InputField& other)
    : Selectable(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_),
      readOnly_(other.readOnly_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_) {}

void InputField::SetText(std::string value) {
    text_.clear();
    Append(value);
    Changed(true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_.clear();
    Append(value);
    Changed(false);
}

// 0 or less means no limit. A lower limit cuts the present text and notifies: limit 3 turns
// "hello" into "hel".
void InputField::SetCharacterLimit(int n) {
    characterLimit_ = n < 0 ? 0 : n;
    std::u32string cps = Utf8::Decode(text_);
    if (characterLimit_ > 0 && static_cast<int>(cps.size()) > characterLimit_) {
        cps.resize(static_cast<size_t>(characterLimit_));
        text_ = Utf8::Encode(cps);
        Changed(true);
    }
}

// Text already in the field is not filtered again; only its display is redrawn, for instance as
// stars.
void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    Refresh();
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = Ref<Text>(t);
    Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = Ref<Graphic>(g);
    Refresh();
}

bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) {
        return false;  // control characters never enter a one-line field
    }
    std::u32string cps = Utf8::Decode(text_);
    switch (contentType_) {
        case ContentType::IntegerNumber:
            return IsAsciiDigit(c) || (c == U'-' && cps.empty());
        case ContentType::DecimalNumber:
            return IsAsciiDigit(c) || (c == U'-' && cps.empty()) ||
                   (c == U'.' && cps.find(U'.') == std::u32string::npos);
        case ContentType::Alphanumeric:
            return IsAsciiDigit(c) || IsAsciiLetter(c);
        case ContentType::Standard:
        case ContentType::Password:
        default:
            return true;
    }
}

// Each character is tested against a text that already holds the ones before it, so text_ has to
// grow inside the loop. Appending "1.2.3" to an empty DecimalNumber field gives "1.23", as the
// second point is refused.
void InputField::Append(const std::string& utf8) {
    for (char32_t c : Utf8::Decode(utf8)) {
        if (characterLimit_ > 0 && static_cast<int>(Utf8::Decode(text_).size()) >= characterLimit_) {
            return;
        }
        if (Accepts(c)) {
            Utf8::Append(text_, c);
        }
    }
}

void InputField::Backspace() {
    std::u32string cps = Utf8::Decode(text_);
    if (!cps.empty()) {
        cps.pop_back();
        text_ = Utf8::Encode(cps);
        Changed(true);
    }
}

void InputField::Changed(bool notify) {
    Refresh();
    if (notify) {
        onValueChanged_.Invoke(text_);
    }
}

void InputField::Refresh() {
    if (Graphic* p = placeholder_.get()) {
        // Editing hides the placeholder even while the text is still empty.
        p->SetEnabled(text_.empty() && !focused_);
    }
    Text* t = textComponent_.get();
    if (t == nullptr) {
        return;
    }
    std::string shown = text_;
    if (contentType_ == ContentType::Password) {
        // One star per code point, not per byte.
        shown.assign(Utf8::Decode(text_).size(), '*');
    }
    if (focused_ && caretShown_) {
        shown += "|";
    }
    t->SetText(shown);
}

// Does nothing when already focused, so a click that also selects the field keeps the first
// original_ for Escape.
void InputField::ActivateInputField() {
    if (focused_ || !IsActive() || !IsInteractable()) {
        return;
    }
    focused_ = true;
    original_ = text_;
    caretShown_ = true;
    caretStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event fires, so a listener that ends editing again stops at the check
    // above and onEndEdit does not fire twice.
    focused_ = false;
    caretShown_ = false;
    Refresh();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) {
        return;
    }
    ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnSubmit(BaseEventData&) {
    if (!focused_) {
        ActivateInputField();
    }
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Restored before editing ends, so onEndEdit reports the old text.
        text_ = original_;
        Changed(true);
        DeactivateInputField();
        e.Use();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Copied first because an onEndEdit listener may change text_; onSubmit still gets what
        // was entered.
        std::string done = text_;
        DeactivateInputField();
        onSubmit_.Invoke(done);
        e.Use();
        return;
    }
    if (readOnly_) {
        return;
    }
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    std::string before = text_;
    if (ctrl && Input::GetKeyDown(KeyCode::V)) {
        Append(Application::systemCopyBuffer());
    } else if (!Input::inputString().empty()) {
        Append(Input::inputString());
    }
    if (text_ != before) {
        Changed(true);
    }
    // Runs after the typed text is added, so a character typed in the same frame is the one
    // removed.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        Backspace();
    }
}

void InputField::Update() {
    Selectable::Update();
    if (focused_) {
        // Even half-second steps show the caret and odd ones hide it: 0.7 s after focus is step 1,
        // hidden; 1.2 s is step 2, shown.
        bool show = static_cast<long>((Time::unscaledTime() - caretStart_) / kCaretBlinkSeconds) % 2 == 0;
        if (show != caretShown_) {
            caretShown_ = show;
            Refresh();
        }
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent_);
    map.Remap(placeholder_);
}

void InputField::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Selectable::Deserialize(fields, ctx);
    ctx.ReadRef(fields, "textComponent", textComponent_);
    ctx.ReadRef(fields, "placeholder", placeholder_);
    ctx.Read(fields, "characterLimit", characterLimit_);
    int t = 0;
    if (ctx.Read(fields, "contentType", t) && t >= 0 && t <= 4) {
        contentType_ = static_cast<ContentType>(t);
    }
    ctx.Read(fields, "readOnly", readOnly_);
    std::string s;
    if (ctx.Read(fields, "text", s)) {
        // Comes last because Append filters by the limit and content type read above. Nothing is
        // redrawn or reported here; the Refresh in OnEnable shows the text.
        text_.clear();
        Append(s);
    }
}

}  // namespace engine
