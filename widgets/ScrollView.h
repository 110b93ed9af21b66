#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UiInterfaces.h"

namespace widgets {

// A scroll list along one axis that shows a virtual list of `numItems` entries from a small
// pool of item objects copied from a template. The content moves inside the viewport under
// drags and the wheel, springs back (Elastic) or stops (Clamped) at its bounds and glides after
// a release; items that leave the view are hidden and reused for the entries coming into it,
// each reported through onItemRender so its owner fills it. Items stand in lines of
// `fixedCount`; the list may loop without end, scroll with easing to an entry, snap to the
// nearest line when a motion ends, and scale its items by their distance from the viewport's
// origin. Up to two scroll bars follow the content and move it.
//
// The frame step runs in LateUpdate on unscaled time. Bounds are boxes in the viewport's local
// space; positions and speeds are in the content's anchored-position units.
class ScrollView : public engine::Component,
                   public engine::ICanvasElement,
                   public engine::ILayoutController,
                   public engine::IInitializePotentialDragHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IScrollHandler,
                   public engine::IRectSizeListener {
public:
    enum class MotionType : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility : std::int32_t { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    struct AttachSnap {
        float VelocityThreshold = 0.5f;  // units per second
        float Duration = 0.3f;           // seconds
    };
    // Inset of the item grid inside the content.
    struct Margin {
        std::int32_t left = 0;
        std::int32_t right = 0;
        std::int32_t top = 0;
        std::int32_t bottom = 0;
    };
    using ScrollRectEvent = engine::UIEvent<engine::Vector2>;
    using ScrollRenderEvent = engine::UIEvent<std::int32_t, engine::RectTransform*>;

    // One pooled item object.
    class ItemInfo {
    public:
        static constexpr std::int32_t kUnplaced = 2147483647;

        explicit ItemInfo(engine::RectTransform* trans);

        engine::Ref<engine::RectTransform> transform;
        std::int32_t virtualIndex = kUnplaced;
        std::int32_t actualIndex = kUnplaced;
        bool active = false;
        bool renderable = false;

        void SetPosition(engine::Vector3 position);
        void SetScale(float scale);
        void UpdateActive();
        void UpdateIndex(std::int32_t virIdx, std::uint32_t len);
        void Destroy();
    };

    // The eased scroll in progress.
    class AutoScrollState {
    public:
        bool Enable = false;
        float Duration = 0.0f;
        double StartTime = 0.0;
        engine::Vector2 EndScrollPosition{};
    };

    // ScrollTo's index for the line nearest to the current position.
    static constexpr std::int32_t kNearestLine = 2147483647;
    // More pooled objects than this is a settings mistake (a cell far smaller than the view).
    static constexpr std::int64_t kMaxPoolSize = 10000;
    // The longest content along the scroll axis, in units: positions are floats, which hold
    // every whole unit up to here, so that no entry of a long list is placed or reached a unit off.
    static constexpr float kMaxContentLength = 16777216.0f;
    // The longest eased scroll or snap, in seconds.
    static constexpr float kMaxDuration = 60.0f;

    ScrollView();
    ScrollView(const ScrollView& other);
    ~ScrollView() override;

    // Properties: each reads its setting; the writes below do what their comment says besides
    // storing the value.
    engine::RectTransform* viewport() const { return m_ViewPort.get(); }
    void SetViewport(engine::RectTransform* value);  // + SetDirtyCaching
    engine::RectTransform* content() const { return m_Content.get(); }
    void SetContent(engine::RectTransform* value) { m_Content = engine::Ref<engine::RectTransform>(value); }
    engine::RectTransform* prefab() const { return m_Prefab.get(); }
    // Destroys the pool, hides the template and takes its size as the item size.
    void SetPrefab(engine::RectTransform* rt);
    std::uint32_t numItems() const { return m_NumItems; }
    // Once built: grows the pool, sizes the content and places and reports every item. Counts
    // above 2147483647 are held there, and once built, counts whose content would be longer
    // than kMaxContentLength at the count that fits (with a warning).
    void SetNumItems(std::uint32_t num);
    bool loop() const { return m_Loop; }
    // Looping grows the pool to its capacity; then every item is placed and reported again.
    void SetLoop(bool isLoop);

    MotionType motionType() const { return m_MotionType; }
    void SetMotionType(MotionType v) { m_MotionType = v; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType v) { m_MovementType = v; }
    // The number settings refuse a value that is not a finite number (their ranged ones hold
    // it within the range), each with a warning, so that no write can leave the content
    // position without a number.
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float v);
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool v) { m_Inertia = v; }
    float decelerationRate() const { return m_DecelerationRate; }
    // 0 … 1: the share of the speed left after a second of gliding.
    void SetDecelerationRate(float v);
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float v);
    const Margin& margin() const { return m_Margin; }
    void SetMargin(Margin v) { m_Margin = v; }
    std::uint32_t fixedCount() const { return m_FixedCount; }
    void SetFixedCount(std::uint32_t v) { m_FixedCount = v; }
    engine::Vector2 itemSize() const { return m_ItemSize; }
    void SetItemSize(engine::Vector2 v);
    engine::Vector2 space() const { return m_Space; }
    void SetSpace(engine::Vector2 v);
    bool autoAttach() const { return m_AutoAttach; }
    void SetAutoAttach(bool v) { m_AutoAttach = v; }
    AttachSnap attachSnap() const { return m_AttachSnap; }
    // The duration is held in 0 … kMaxDuration.
    void SetAttachSnap(AttachSnap v);
    bool scaleCurve() const { return m_ScaleCurve; }
    void SetScaleCurve(bool v) { m_ScaleCurve = v; }
    const engine::AnimationCurve& scaleAnimation() const { return m_ScaleAnimation; }
    // A curve without keys scales nothing (with a warning).
    void SetScaleAnimation(engine::AnimationCurve v);
    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
    ScrollRenderEvent& onItemRender() { return m_OnItemRender; }
    engine::Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(engine::Vector2 v);

    engine::Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }
    // Moves the value listener from the old bar to the new one; + SetDirtyCaching.
    void SetHorizontalScrollbar(engine::Scrollbar* bar);
    engine::Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
    void SetVerticalScrollbar(engine::Scrollbar* bar);
    ScrollbarVisibility horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);  // + SetDirtyCaching
    ScrollbarVisibility verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v);  // + SetDirtyCaching
    float horizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
    void SetHorizontalScrollbarSpacing(float v);  // + SetDirty
    float verticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
    void SetVerticalScrollbarSpacing(float v);  // + SetDirty

    // The component's own rect.
    engine::RectTransform* rectTransform();

    // 0 is the left or bottom end, 1 the right or top end; beyond them while pulled past a bound.
    engine::Vector2 normalizedPosition();
    void SetNormalizedPosition(engine::Vector2 value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    // Places the content so that the position on the axis (0 x, 1 y) is `value`; changes of
    // 0.01 or less in local position do nothing.
    void SetNormalizedPosition(float value, int axis);
    // Zeroes the speed; an eased scroll goes on.
    void StopMovement() { m_Velocity = {}; }

    // A placement pass that reports every visible item again.
    void RefreshList();
    // Builds the list anew (a build still waiting is dropped).
    void ResetList();
    // Eases the content to the line of entry `index` over `duration` seconds (kNearestLine: the
    // nearest line); a running scroll is replaced. The duration is held in 0 … kMaxDuration; a
    // duration that is no number starts nothing.
    void ScrollTo(std::int32_t index, float duration);
    void BackTop() { ScrollTo(0, 0.0f); }

    bool hScrollingNeeded() const;
    bool vScrollingNeeded() const;

    // The visible overshoot for a pull past a bound.
    static float RubberDelta(float overStretching, float viewSize);
    // i modulo length brought into 0 … length − 1; the index itself for length 0.
    static std::int32_t GetLoopPosition(std::int64_t index, std::int64_t length);
    static float EaseInOutCubic(float start, float end, float value);

    // Read-outs of the item side.
    bool hasInit() const { return m_HasInit; }
    std::int32_t totalLine() const { return m_TotalLine; }
    std::int32_t maxInit() const { return m_MaxInit; }
    std::int32_t startIndex() const { return m_StartIdx; }
    std::int32_t endIndex() const { return m_EndIdx; }
    std::int32_t curLine() const { return m_CurLine; }
    const std::vector<ItemInfo>& virtualItems() const { return m_VirtualItems; }
    const AutoScrollState& autoScroll() const { return autoScrollState; }
    const engine::Bounds& viewBounds() const { return m_ViewBounds; }
    const engine::Bounds& contentBounds() const { return m_ContentBounds; }
    const engine::DrivenRectTransformTracker& tracker() const { return m_Tracker; }
    bool dragging() const { return m_Dragging; }

    // Pointer input.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;

    // Canvas rebuild cycle and layout.
    void Rebuild(engine::CanvasUpdate executing) override;
    void LayoutComplete() override;
    void GraphicUpdateComplete() override {}
    engine::Transform* elementTransform() const override { return transform(); }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnRectTransformDimensionsChange() override;

    // Template fields under the setting names: m_ViewPort, m_Content, m_Prefab, m_NumItems,
    // m_MotionType, m_MovementType, m_Elasticity, m_Inertia, m_DecelerationRate,
    // m_ScrollSensitivity, m_Margin, m_FixedCount, m_ItemSize, m_Space, m_Loop, m_AutoAttach,
    // m_AttachSnap, m_ScaleCurve, m_ScaleAnimation, the four bar settings and the two bars.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool IsActive() const { return isActiveAndEnabled() && m_Content.get() != nullptr; }
    void SetDirty();
    void SetDirtyCaching();
    void EnsureLayoutHasRebuilt();
    void UpdateBounds();
    engine::Bounds GetBounds();
    engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
    // The offset that brings the content box, moved by delta, back inside the view on the
    // scroll axis, whatever the movement type.
    engine::Vector2 OffsetIntoView(engine::Vector2 delta) const;
    void SetContentAnchoredPosition(engine::Vector2 position);
    void UpdatePrevData();
    // Puts content that lost its position (not a finite number) back at the start.
    void RecoverPosition();
    // Whether `value` may go into `setting`: false, with a warning, when it is not a finite number.
    bool Finite(const char* setting, float value) const;
    // `value` held in min … max, with a warning when it lies outside; nullopt, with a warning, for NaN.
    std::optional<float> Held(const char* setting, float value, float min, float max) const;
    float NormalizedPosition(int axis);

    // Scroll bars and layout.
    void UpdateScrollbars(engine::Vector2 offset);
    void UpdateScrollbarVisibility();
    void UpdateCachedData();
    void UpdateScrollbarLayout();
    void ListenToBar(engine::Scrollbar* bar, int axis, bool on);

    // Items.
    // Whether the item arithmetic can run: a line count and a cell along the scroll axis above 0.
    bool ItemSettingsUsable() const;
    // The most entries whose content stays within kMaxContentLength.
    std::uint32_t MaxNumItems() const;
    void GrowPool(std::uint32_t target);
    engine::RectTransform* CreateItem();
    void UpdatePosition(bool forceRender);
    std::int32_t GetLoopIndex(float offset) const;
    float GetViewSize() const;
    float GetCellSize(int axis) const;
    engine::Vector3 ItemPosition(std::int32_t line, std::int32_t place) const;
    engine::Routine RebuildList();

    // Scroll-to, snap and scale.
    std::int32_t GetClosestLoopIndex(std::int32_t line) const;
    engine::Vector2 CalculateClosestPosition(std::int32_t target);
    void StepAutoScroll();
    void ApplyScaleCurve();

    // Settings.
    engine::Ref<engine::RectTransform> m_ViewPort;
    engine::Ref<engine::RectTransform> m_Content;
    engine::Ref<engine::RectTransform> m_Prefab;
    std::uint32_t m_NumItems = 0;
    MotionType m_MotionType = MotionType::Vertical;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;
    Margin m_Margin;
    std::uint32_t m_FixedCount = 1;
    engine::Vector2 m_ItemSize{};
    engine::Vector2 m_Space{};
    bool m_Loop = false;
    bool m_AutoAttach = false;
    AttachSnap m_AttachSnap;
    bool m_ScaleCurve = false;
    engine::AnimationCurve m_ScaleAnimation;
    engine::Ref<engine::Scrollbar> m_HorizontalScrollbar;
    engine::Ref<engine::Scrollbar> m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float m_HorizontalScrollbarSpacing = 0.0f;
    float m_VerticalScrollbarSpacing = 0.0f;
    ScrollRectEvent m_OnValueChanged;
    ScrollRenderEvent m_OnItemRender;

    // Scrolling state.
    engine::Vector2 m_PointerStartLocalCursor{};
    engine::Vector2 m_ContentStartPosition{};
    engine::Bounds m_ContentBounds;
    engine::Bounds m_ViewBounds;
    engine::Vector2 m_Velocity{};
    bool m_Dragging = false;
    engine::Vector2 m_PrevPosition{};
    engine::Bounds m_PrevContentBounds;
    engine::Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    bool m_HSliderExpand = false;
    bool m_VSliderExpand = false;
    float m_HSliderHeight = 0.0f;
    float m_VSliderWidth = 0.0f;
    engine::Ref<engine::RectTransform> m_Rect;
    engine::Ref<engine::RectTransform> m_HorizontalScrollbarRect;
    engine::Ref<engine::RectTransform> m_VerticalScrollbarRect;
    engine::DrivenRectTransformTracker m_Tracker;

    // Item state.
    bool m_HasInit = false;
    std::int32_t m_TotalLine = 0;
    std::int32_t m_MaxInit = 0;
    std::int32_t m_StartIdx = 0;
    std::int32_t m_EndIdx = 0;
    std::int32_t m_CurLine = 0;
    std::vector<ItemInfo> m_VirtualItems;
    AutoScrollState autoScrollState;
    // Scratch of one placement pass, kept between passes so that a pass allocates nothing:
    // the items already showing an entry of the range, by virtual index − m_StartIdx, and the
    // free items in pool order (read from tmpPoolHead on).
    std::vector<ItemInfo*> tmpContains;
    std::vector<ItemInfo*> tmpPool;
    std::size_t tmpPoolHead = 0;
    std::array<engine::Vector3, 4> m_Corners{};

    int m_HorizontalListener = 0;
    int m_VerticalListener = 0;
    engine::RoutineHandle m_RebuildRoutine;
};

}  // namespace widgets
