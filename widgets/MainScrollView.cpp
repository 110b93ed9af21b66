/*
 * Makes a finite row of cards turn without end: the content shifts by about one cell, a card moves
 * from one end of the row to the other, and the content jumps back to its rest x. Drags, arrow
 * clicks and scroll events each reach OnContentMove once a turn is complete. itemRects follows the
 * sibling order of the content, and initContentPos is the rest point offsets are measured from, so
 * LayOut must run again whenever the number of cards changes. isOndrag is the shared lock: while
 * it is set, arrow clicks and scroll events are ignored.
 */
#include "widgets/MainScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/DataManager.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"

namespace widgets {

using engine::RectTransform;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr Vector3 kSideScale{0.8f, 0.8f, 0.0f};
// Matches the x and y of kSideScale, so a card that has finished shrinking does not jump when
// StyleCards sets its scale directly.
constexpr float kSideScaleTweened = 0.8f;
constexpr Vector3 kMiddleScale{1.0f, 1.0f, 1.0f};
constexpr float kFeedbackSeconds = 0.5f;
constexpr float kButtonMoveSeconds = 0.5f;
constexpr float kReleaseMoveSeconds = 0.2f;

engine::Color ShadeColor(float alpha) {
    return {171.0f / 255.0f, 168.0f / 255.0f, 168.0f / 255.0f, alpha};
}

}  // namespace

// Only the base is copied. The references, card lists and drag state start from their defaults,
// and the copy's own Awake and Start fill them from its own objects.
MainScrollView::MainScrollView(const MainScrollView& other) : ScrollRect(other) {}

engine::Image* MainScrollView::ShadeOf(engine::Transform* card) const {
    engine::Transform* first = card != nullptr ? card->GetChild(0) : nullptr;
    return first != nullptr ? first->GetComponent<engine::Image>() : nullptr;
}

RectTransform* MainScrollView::ContentChild(int index) const {
    RectTransform* content = contentRect.get();
    engine::Transform* child = content != nullptr ? content->GetChild(index) : nullptr;
    return child != nullptr ? dynamic_cast<RectTransform*>(child) : nullptr;
}

float MainScrollView::ContentX() const {
    RectTransform* content = contentRect.get();
    return content != nullptr ? content->localPosition().x : 0.0f;
}

// Changes x alone; y and z keep their current values.
void MainScrollView::SetContentX(float x) {
    if (RectTransform* content = contentRect.get()) {
        Vector3 p = content->localPosition();
        p.x = x;
        content->SetLocalPosition(p);
    }
}

void MainScrollView::DispatchModeChange() {
    EventManager::DispatchEvent(EventName::OnModeChange);
}

void MainScrollView::Awake() {
    scrollRect = Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    contentRect = Ref<RectTransform>(scrollRect ? scrollRect->content() : nullptr);
    RectTransform* content = contentRect.get();
    horizontalLayoutGroup =
        Ref<engine::HorizontalLayoutGroup>(content != nullptr ? content->GetComponent<engine::HorizontalLayoutGroup>() : nullptr);
    itemRects.clear();
    if (content != nullptr) {
        for (engine::Transform* child : content->children()) {
            if (auto* card = dynamic_cast<RectTransform*>(child)) {
                itemRects.emplace_back(card);
            }
        }
    }
    auto button = [this](const char* path) {
        engine::Transform* t = transform()->Find(path);
        return Ref<engine::Button>(t != nullptr ? t->GetComponent<engine::Button>() : nullptr);
    };
    btnLeft = button("Viewport/btnLeft");
    btnRight = button("Viewport/btnRight");
}

void MainScrollView::Start() {
    // Every card gets the side style first; the middle one is restyled further down, once the
    // hidden cards are gone and its slot is known.
    for (const Ref<RectTransform>& card : itemRects) {
        if (RectTransform* c = card.get()) {
            c->SetLocalScale(kSideScale);
            if (engine::Image* shade = ShadeOf(c)) {
                shade->SetColor(ShadeColor(1.0f));
            }
        }
    }
    // Hidden cards (the first excepted) leave the carousel.
    for (int i = static_cast<int>(itemRects.size()) - 1; i >= 1; --i) {
        // Walking from the back keeps the indexes still to be visited valid after an erase. It
        // also means the cards are stored in reverse: hidden cards at indexes 2 and 4 go into
        // itemOrganicFades as 4, then 2.
        RectTransform* card = itemRects[static_cast<std::size_t>(i)].get();
        if (card != nullptr && !card->gameObject()->activeSelf()) {
            // Leaving the content as well as the list keeps child indexes and itemRects indexes in
            // step.
            card->SetParent(transform(), true);
            itemOrganicFades.emplace_back(card);
            itemRects.erase(itemRects.begin() + i);
        }
    }
    // Has to follow the removal above, because the rest position depends on how many cards remain.
    LayOut();
    if (static_cast<int>(itemRects.size()) >= middle) {
        if (RectTransform* card = itemRects[static_cast<std::size_t>(middle - 1)].get()) {
            card->SetLocalScale(kMiddleScale);
            if (engine::Image* shade = ShadeOf(card)) {
                shade->SetColor(ShadeColor(0.0f));
            }
            initMiddlePos = card->position();
        }
    }
    DispatchModeChange();

    if (scrollRect) {
        scrollRect->onValueChanged().AddListener(this, [this](engine::Vector2 v) { OnValueChanged(v); });
    }
    if (btnLeft) {
        btnLeft->onClick().AddListener(this, [this] { OnLeftClick(); });
    }
    if (btnRight) {
        btnRight->onClick().AddListener(this, [this] { OnRightClick(); });
    }
}

void MainScrollView::LayOut() {
    // Five cards rest at 307 * 5 - 1535 = 0, four at -307 and six at 307.
    SetContentX(static_cast<float>(RestX(static_cast<int>(itemRects.size()))));
    if (RectTransform* content = contentRect.get()) {
        initContentPos = content->localPosition();
    }
}

void MainScrollView::StyleCards() {
    RectTransform* content = contentRect.get();
    if (content == nullptr) {
        return;
    }
    for (int i = 0; i < content->childCount(); ++i) {
        RectTransform* card = ContentChild(i);
        if (card == nullptr) {
            continue;
        }
        // middle counts from 1 and child indexes from 0, so slot 3 is child 2.
        const bool isMiddle = i == middle - 1;
        card->SetLocalScale(isMiddle ? kMiddleScale : kSideScale);
        if (engine::Image* shade = ShadeOf(card)) {
            shade->SetColor(ShadeColor(isMiddle ? 0.0f : 1.0f));
        }
        if (isMiddle) {
            initMiddlePos = card->position();
        }
    }
}

void MainScrollView::RefrenshItemScale() {
    StyleCards();
    DispatchModeChange();
}

// With cards A B C D E, a left turn gives B C D E A and puts D in the middle; a right turn gives E
// A B C D and puts B there. Does nothing when there is no content or no card.
void MainScrollView::OnContentMove(bool isLeft) {
    RectTransform* content = contentRect.get();
    if (content == nullptr || itemRects.empty()) {
        return;
    }
    if (isLeft) {
        if (RectTransform* first = itemRects.front().get()) {
            first->SetAsLastSibling();
        }
        itemRects.clear();
        // The list is rebuilt from the new sibling order, and every card in the content is made
        // active on the way. The other branch rotates the list by hand and leaves the active state
        // alone.
        for (engine::Transform* child : content->children()) {
            if (auto* card = dynamic_cast<RectTransform*>(child)) {
                card->gameObject()->SetActive(true);
                itemRects.emplace_back(card);
            }
        }
    } else {
        Ref<RectTransform> last = itemRects.back();
        if (RectTransform* card = last.get()) {
            card->SetAsFirstSibling();
        }
        itemRects.pop_back();
        itemRects.insert(itemRects.begin(), last);
    }
    // Feedback tweens still running would leave the new middle card shaded or a side card at
    // full size: they stop, and every card takes its style at once.
    for (const Ref<RectTransform>& card : itemRects) {
        if (RectTransform* c = card.get()) {
            engine::DOKill(c);
            if (engine::Image* shade = ShadeOf(c)) {
                engine::DOKill(shade);
            }
        }
    }
    StyleCards();
    DispatchModeChange();
    SetContentX(initContentPos.x);
}

// Child indexes count from 0, so middle - 2 is the left neighbour and middle the right one. If
// either card is missing, neither is animated.
void MainScrollView::StartFeedback(int neighbour) {
    RectTransform* side = ContentChild(neighbour);
    RectTransform* centre = ContentChild(middle - 1);
    if (side == nullptr || centre == nullptr) {
        return;  // fewer cards than the slots addressed
    }
    if (engine::Image* shade = ShadeOf(side)) {
        engine::DOFade(shade, 0.0f, kFeedbackSeconds);
    }
    if (engine::Image* shade = ShadeOf(centre)) {
        engine::DOFade(shade, 1.0f, kFeedbackSeconds);
    }
    engine::DOScale(side, 1.0f, kFeedbackSeconds);
    engine::DOScale(centre, kSideScaleTweened, kFeedbackSeconds);
}

void MainScrollView::MoveContentTo(float x, float duration, bool isLeft) {
    RectTransform* content = contentRect.get();
    if (content == nullptr) {
        // No tween will run to release the lock, so it is released here; otherwise the arrows
        // would stay blocked.
        isOndrag = false;
        return;
    }
    // The tween can outlast this component, so the callback goes through a Ref and checks it
    // instead of using this directly.
    Ref<MainScrollView> self(this);
    engine::DOLocalMoveX(content, x, duration).OnComplete([self, isLeft] {
        if (MainScrollView* carousel = self.get()) {
            carousel->OnContentMove(isLeft);
            // Released only after the turn, so that a scroll event raised while the content
            // returns to rest cannot start a second one.
            carousel->isOndrag = false;
        }
    });
}

void MainScrollView::OnBeginDrag(engine::PointerEventData& e) {
    lastDragPos = e.pointerCurrentRaycast.worldPosition;
    // Without a raycast hit there is no world position to start from, so the screen point is
    // projected onto the content's plane instead.
    if (!e.pointerCurrentRaycast.isValid()) {
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(contentRect.get(), e.position, nullptr,
                                                                         lastDragPos);
    }
}

void MainScrollView::OnDrag(engine::PointerEventData& e) {
    isOndrag = true;
    RectTransform* content = contentRect.get();
    const float rest = initContentPos.x;
    // A content already a full cell from rest stops following the pointer and waits for OnEndDrag.
    // The test comes before the move, so one step may still overshoot, for example from 600 to 650
    // with a cell of 614.
    if (content == nullptr || std::fabs(ContentX() - rest) >= cellWidth) {
        return;
    }
    Vector3 hit = e.pointerCurrentRaycast.worldPosition;
    if (!e.pointerCurrentRaycast.isValid() &&
        !engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(content, e.position, nullptr, hit)) {
        return;
    }
    Vector3 world = content->position();
    // Hit points are in world space, so the step is applied to the world position; only its x part
    // counts.
    world.x += hit.x - lastDragPos.x;
    content->SetPosition(world);
    lastDragPos = hit;
    const float x = ContentX();
    // Content to the right of rest brings the left neighbour towards the middle, and content to
    // the left brings the right one.
    if (x > rest) {
        StartFeedback(middle - 2);
    } else if (x < rest) {
        StartFeedback(middle);
    }
}

// Any displacement completes a turn; the content never slides back. With rest at 0 and a cell of
// 614, x = -620 turns at once, x = -100 first glides to -614, and x = 0 only releases the lock.
// During the glide the lock stays set until the tween completes.
void MainScrollView::OnEndDrag(engine::PointerEventData&) {
    const float rest = initContentPos.x;
    const float x = ContentX();
    const float d = std::fabs(x - rest);
    if (d >= cellWidth) {
        OnContentMove(x < rest);
        isOndrag = false;
    } else if (x == rest) {
        isOndrag = false;
    } else if (x > rest) {
        MoveContentTo(rest + cellWidth, kReleaseMoveSeconds, false);
    } else {
        MoveContentTo(rest - cellWidth, kReleaseMoveSeconds, true);
    }
}

void MainScrollView::OnLeftClick() {
    if (isOndrag) {
        return;
    }
    // Taken before the tween starts, so further clicks are ignored until MoveContentTo releases
    // it.
    isOndrag = true;
    StartFeedback(middle - 2);
    MoveContentTo(initContentPos.x + cellWidth, kButtonMoveSeconds, false);
}

void MainScrollView::OnRightClick() {
    if (isOndrag) {
        return;
    }
    isOndrag = true;
    StartFeedback(middle);
    MoveContentTo(initContentPos.x - cellWidth, kButtonMoveSeconds, true);
}

// Handles movement that comes from neither a drag nor an arrow. A turn needs both a change of
// value in that direction and a content more than one cell from rest: with rest at 0, x = -615 can
// turn the row and x = -614 cannot.
void MainScrollView::OnValueChanged(engine::Vector2 v) {
    if (isOndrag) {
        return;
    }
    const float rest = initContentPos.x;
    const float x = ContentX();
    if (v.x > lastVec2.x && x < rest - cellWidth) {
        OnContentMove(true);
    } else if (v.x < lastVec2.x && x > rest + cellWidth) {
        OnContentMove(false);
    }
    lastVec2 = v;
}

void MainScrollView::OnPlayerDataChange() {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    RectTransform* content = contentRect.get();
    if (DataManager::Instance().isOrganic) {
        for (auto it = itemRects.begin(); it != itemRects.end(); ++it) {
            RectTransform* card = it->get();
            if (card != nullptr && !card->gameObject()->activeSelf()) {
                // Stored before the erase, which destroys the list entry. The erase also
                // invalidates the iterator, so the loop must end right after it.
                itemOrganicFades.push_back(*it);
                card->SetParent(transform(), true);
                itemRects.erase(it);
                break;
            }
        }
    } else if (content != nullptr) {
        itemRects.clear();
        for (std::size_t i = 0; i < itemOrganicFades.size(); ++i) {
            RectTransform* card = itemOrganicFades[i].get();
            if (card == nullptr) {
                continue;
            }
            card->SetParent(content, true);
            // childCount already includes the card just added. With three cards in the content and
            // two to return, the first goes to 0 * 4 / 2 = 0 and the second to 1 * 5 / 2 = 2.
            card->SetSiblingIndex(static_cast<int>(i) * content->childCount() / 2);
        }
        for (engine::Transform* child : content->children()) {
            if (auto* card = dynamic_cast<RectTransform*>(child)) {
                card->gameObject()->SetActive(true);
                itemRects.emplace_back(card);
            }
        }
    }
    if (contentRect.get() == nullptr) {
        return;
    }
    // The card count may have changed, so the rest position is renewed before the cards are
    // restyled.
    LayOut();
    middle = kMiddleSlot;
    RefrenshItemScale();
}

}  // namespace widgets
