#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// Small builders for the gallery's own screens (the page list, the Back button).
namespace gallery_ui {

// A rect under `parent` anchored at one point (anchorMin = anchorMax = anchor).
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 position);
// Fills the parent's rectangle.
void Stretch(engine::RectTransform* rect);
// A text filling `parent`.
engine::Text* MakeLabel(engine::RectTransform* parent, const std::string& text, int fontSize,
                        engine::Color color);
// A plain coloured button with a centred label; `onClick` runs on its clicks.
engine::Button* MakeButton(engine::RectTransform* rect, const std::string& label, engine::Color color,
                           std::function<void()> onClick);

}  // namespace gallery_ui
