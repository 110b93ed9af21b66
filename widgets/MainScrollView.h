#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace widgets {

// A horizontal carousel of cards on a scroll rect: the card in the middle slot (content child
// 2) stands at full size with its shade cleared, the others smaller and shaded. A drag or an
// arrow button ("Viewport/btnLeft", "Viewport/btnRight") brings a neighbour into the middle;
// then the card order turns by one and the content returns to rest, so the carousel turns
// without end. The first layout and every change of the middle card raise "OnModeChange" on
// the event bus. Cards hidden in the template (all but the first) leave the carousel before
// its first frame; OnPlayerDataChange takes them out or puts them back by the install kind.
//
// The drag handlers and activation replace the scroll rect's; its wheel, frame movement and
// value-changed event stay. Each card's first child is an image: its shade.
class MainScrollView : public engine::ScrollRect {
public:
    MainScrollView() = default;
    MainScrollView(const MainScrollView& other);

    // Organic install: takes the first hidden card out of the carousel (one per call); paid
    // install: puts every card taken out back and shows all. Then lays out and restyles.
    void OnPlayerDataChange();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Distance between neighbouring cards.
    static constexpr float kCellWidth = 614.0f;
    static constexpr int kMiddleSlot = 3;  // 1-based
    // The content's rest x for a number of cards: half a cell per card away from five.
    static constexpr int RestX(int cards) { return 307 * cards - 1535; }

    // Read-outs for screens and tests.
    const std::vector<engine::Ref<engine::RectTransform>>& cards() const { return itemRects; }
    const std::vector<engine::Ref<engine::RectTransform>>& takenOut() const { return itemOrganicFades; }
    bool busy() const { return isOndrag; }
    engine::Vector3 restPosition() const { return initContentPos; }

protected:
    void Awake() override;
    void OnEnable() override {}
    void Start() override;

private:
    // Moves the cards one cell: true when they moved left (the right neighbour came into the
    // middle); the order turns and the content goes back to rest.
    void OnContentMove(bool isLeft);
    // Styles every card (side or middle) and announces the middle card.
    void RefrenshItemScale();
    // Side scale and shade on every card but the middle one, which stands full size and clear.
    void StyleCards();
    void LayOut();
    void OnValueChanged(engine::Vector2 value);
    void OnLeftClick();
    void OnRightClick();
    // Feedback toward the neighbour at content child `neighbour`: its shade clears and it
    // grows while the middle card shades and shrinks.
    void StartFeedback(int neighbour);
    void MoveContentTo(float x, float duration, bool isLeft);
    float ContentX() const;
    void SetContentX(float x);
    engine::Image* ShadeOf(engine::Transform* card) const;
    engine::RectTransform* ContentChild(int index) const;
    void DispatchModeChange();

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentRect;
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
    std::vector<engine::Ref<engine::RectTransform>> itemRects;
    std::vector<engine::Ref<engine::RectTransform>> itemOrganicFades;
    engine::Ref<engine::RectTransform> rectOrganicFade;
    engine::Vector3 initContentPos{};
    engine::Ref<engine::Button> btnLeft;
    engine::Ref<engine::Button> btnRight;
    float cellWidth = kCellWidth;
    engine::Vector3 initMiddlePos{};
    int middle = kMiddleSlot;
    engine::Vector2 lastVec2{};
    bool isOndrag = false;
    engine::Vector3 lastDragPos{};
};

}  // namespace widgets
