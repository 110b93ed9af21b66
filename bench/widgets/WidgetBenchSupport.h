#pragma once

// Scenes for the widget benchmarks: a headless UI host (nothing drawn) with one canvas.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHost.h"

namespace widgetbench {

inline constexpr double kFrame = 1.0 / 60.0;

inline engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                       engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    return rect;
}

// A headless host and a canvas at the reference size over its screen.
struct HeadlessCanvas {
    std::unique_ptr<engine::UiHost> host;
    engine::RectTransform* canvas = nullptr;

    HeadlessCanvas() {
        engine::UiHostOptions options;
        options.headless = true;
        auto made = engine::UiHost::Create(options);
        if (!made) {
            throw std::runtime_error(made.error());
        }
        host = std::move(made.value());
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
        canvas->gameObject()->AddComponent<engine::Canvas>();
        canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    }
    // A centred child of the canvas.
    engine::RectTransform* Centred(const std::string& name, engine::Vector2 size) const {
        return MakeRect(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    }
};

}  // namespace widgetbench
