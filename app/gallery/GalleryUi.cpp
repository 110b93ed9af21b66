/*
 * Builds plain rects, labels and buttons from code, each as a new game object or as components
 * added to one. MakeButton works on a rect that already exists, so a caller places it first,
 * usually with MakeRect, and MakeLabel uses Stretch to cover its parent.
 */
#include "app/gallery/GalleryUi.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace gallery_ui {

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta below is the rect's whole size.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

void Stretch(engine::RectTransform* rect) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // The anchors span the whole parent, so a zero size delta means exactly the parent's size,
    // also after the parent is resized.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

engine::Text* MakeLabel(engine::RectTransform* parent, const std::string& text, int fontSize,
                        engine::Color color) {
    auto* rect = engine::GameObject::Create("Label", parent)->AddComponent<engine::RectTransform>();
    Stretch(rect);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // The label covers its whole parent, so as a raycast target it would take the clicks meant for
    // the button beneath.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* MakeButton(engine::RectTransform* rect, const std::string& label, engine::Color color,
                           std::function<void()> onClick) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Image::WhiteSprite());
    image->SetColor(color);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->onClick().AddListener(button, std::move(onClick));
    MakeLabel(rect, label, 48, engine::Color::white());
    return button;
}

}  // namespace gallery_ui
