#pragma once

namespace engine {

class Transform;

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// An element that takes part in the canvas update: it registers for the next layout or graphic
// rebuild and is called with each stage, then once more when all of them are done.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate stage) = 0;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
    virtual Transform* elementTransform() const = 0;
};

// The canvas update that runs once per frame after LateUpdate and tweens, before drawing:
//  1. layout elements registered for rebuild: Prelayout stage;
//  2. the layout pass of every marked subtree (LayoutRebuilder), then the Layout stage;
//  3. the PostLayout stage, then LayoutComplete;
//  4. graphic elements: PreRender and LatePreRender stages, then GraphicUpdateComplete.
// Elements registered during an update run in the next one. Elements must unregister before
// they die; a component element is also skipped once it is gone.
class CanvasUpdateRegistry {
public:
    static bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
    static bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
    static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();
    // Runs the update now (what a forced update of all canvases does).
    static void PerformUpdate();
    static void Clear();
};

}  // namespace engine
