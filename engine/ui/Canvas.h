#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneChanges.h"

namespace engine {

class RectTransform;

// The root of a tree of UI elements drawn over the screen.
//
// Canvas space: the root canvas's rectangle is the screen divided by the scale factor, in
// canvas units (with a canvas scaler at reference 1080 x 1920 those are reference pixels). Its
// world space has the origin at the screen's centre, x to the right and y up, one world unit per
// canvas unit; screen positions are pixels from the bottom-left corner, y up.
//   screen = world * scaleFactor + screenSize / 2
// A canvas below another canvas is nested: it only groups its elements (and may change their
// drawing order with overrideSorting); the root canvas places them.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) {
        if (mode != renderMode_) {
            renderMode_ = mode;
            SceneChanges::HierarchyChanged();
        }
    }
    // Root canvases draw by ascending sorting order (then in scene order); a nested canvas with
    // overrideSorting is drawn with its own order among the root canvases.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        if (order != sortingOrder_) {
            sortingOrder_ = order;
            SceneChanges::HierarchyChanged();
        }
    }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) {
        if (value != overrideSorting_) {
            overrideSorting_ = value;
            SceneChanges::HierarchyChanged();
        }
    }

    // Scale factor of the root canvas (set by its scaler); nested canvases report their root's.
    float scaleFactor() const;
    void SetScaleFactor(float value);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) {
        if (value != referencePixelsPerUnit_) {
            referencePixelsPerUnit_ = value;
            SceneChanges::PictureChanged();
        }
    }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Screen size in pixels (the application's, which the UI host keeps equal to its target).
    static Vector2 screenSize();

    // Conversions between screen pixels and the canvas's world space (see above).
    Vector2 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToScreen(Vector3 world) const;

    // Places a root canvas over the screen: world position 0, scale 1, size screen / scale factor.
    // The UI host does this every frame before layout; tests may call it directly.
    void UpdateRootRect();

    // Fields: renderMode (0/1/2), sortingOrder, overrideSorting, referencePixelsPerUnit.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    // Every enabled canvas on an active object, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine
