#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace widgets {

// Two fingers scale the UI element: while exactly two touches are down, the element's scale is
// the scale it had when the pinch began times the ratio of the fingers' distance now to their
// distance then, held between MinScale and MaxScale. The element grows about its own pivot; it
// never moves. One finger, three or more and the mouse change nothing.
class PinchZoom : public engine::Component {
public:
    PinchZoom() = default;
    PinchZoom(const PinchZoom& other);

    float MaxScale = 6.0f;
    float MinScale = 1.0f;

    // The point of rT's plane under a screen point, in rT's local coordinates; (0, 0) when it
    // cannot be projected.
    static engine::Vector2 ScreenToAnchorPosition(engine::Vector2 pos, const engine::RectTransform* rT);
    // The per-frame pinch check.
    void CheckMovingForMobile();

    // Fields: MaxScale (6), MinScale (1).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;

protected:
    void Start() override;
    void Update() override { CheckMovingForMobile(); }

private:
    // Two touches closer than this give no usable ratio: no baseline is taken from them.
    static constexpr float kMinBaselinePixels = 1.0f;

    bool _isMousePressed = false;
    engine::Vector2 _midPoint{};
    engine::Vector2 _start1{};
    engine::Vector2 _start2{};
    engine::Vector2 _startMid{};
    engine::Vector2 _touchScale{};
    engine::Vector2 _touchPos{};
    engine::Vector2 _startMouse{};
    engine::Vector2 pp3{};
    engine::Vector2 pp4{};
    float _touchLength = 0.0f;
    engine::Vector2 aPos1{};
    engine::Vector2 aPos2{};
    float _x = 0.0f;
    float _y = 0.0f;
    float _pressTime = 0.0f;
    int _priorInputCount = 0;
    engine::Ref<engine::RectTransform> _t;
    // Whether the pinch in progress has its baseline (scale, position, finger distance).
    bool hasBaseline_ = false;
};

}  // namespace widgets
