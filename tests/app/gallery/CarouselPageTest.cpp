// The card carousel's gallery page, driven by injected pointers.
#include <array>
#include <string>

#include "GalleryTestSupport.h"
#include "app/gallery/CarouselDemo.h"
#include "engine/core/GameObject.h"
#include "widgets/MainScrollView.h"

namespace gallerytest {
namespace {

// Checks that the carousel turns by arrow taps and by drags, that its change count keeps step, and
// that nothing covers a card. Both tests load the page with Open and feed pointer input through
// the host, then run frames so that the turn can finish. Pixel reads the picture kept by the last
// Shot, so a colour check needs a fresh Shot after those frames. The probe points stay fixed while
// the cards move beneath them.
constexpr engine::Color32 kOrange{224, 144, 48, 255};  // "Mode 2"
constexpr engine::Color32 kGreen{64, 160, 96, 255};    // "Mode 3"
constexpr engine::Color32 kBlue{64, 112, 208, 255};    // "Mode 4"
constexpr engine::Color32 kShade{171, 168, 168, 255};

using CarouselPageTest = GalleryPageTest;

TEST_F(CarouselPageTest, ArrowsAndDragsTurnTheCardsAndCountTheAnnouncements) {
    Open("Carousel");
    auto* demo = Find<CarouselDemo>();
    ASSERT_NE(demo, nullptr);
    const engine::Vector2 middle{0, -250};
    const engine::Vector2 leftSide{-480, 250};
    Shot("0-start");
    EXPECT_TRUE(Near(Pixel(middle), kGreen));
    EXPECT_TRUE(Near(Pixel(leftSide), kShade));
    // The count is already 1 once the page is open, so the expected values below are one higher
    // than the number of turns made.
    EXPECT_EQ(demo->modeChanges(), 1);

    engine::GameObject* right = engine::Scene::Find("Canvas/Carousel/Cards/Viewport/btnRight");
    ASSERT_NE(right, nullptr);
    host->Tap(Centre(right));
    Frames(40);
    Shot("1-right-arrow");
    EXPECT_TRUE(Near(Pixel(middle), kBlue));
    EXPECT_TRUE(Near(Pixel(leftSide), kShade));
    EXPECT_EQ(demo->modeChanges(), 2);

    // A short drag to the right brings the left neighbour in.
    host->DragAlong({{-100, 0}, {100, 0}}, 4);
    // Frames must run before the next Shot, or the picture would catch the cards on their way.
    Frames(30);
    Shot("2-dragged-right");
    EXPECT_TRUE(Near(Pixel(middle), kGreen));
    EXPECT_EQ(demo->modeChanges(), 3);

    engine::GameObject* left = engine::Scene::Find("Canvas/Carousel/Cards/Viewport/btnLeft");
    ASSERT_NE(left, nullptr);
    host->Tap(Centre(left));
    Frames(40);
    Shot("3-left-arrow");
    EXPECT_TRUE(Near(Pixel(middle), kOrange));
    EXPECT_EQ(demo->modeChanges(), 4);
    auto* carousel = Find<widgets::MainScrollView>();
    ASSERT_NE(carousel, nullptr);
    // With no turn still running, the orange read above is the resting state and not a passing
    // one.
    EXPECT_FALSE(carousel->busy());
}

// A drag may start anywhere in the carousel, the gaps between the cards too; the arrows leave
// every card's face (and so its label) clear.
TEST_F(CarouselPageTest, GapsTakeDragsAndTheArrowsCoverNoCard) {
    Open("Carousel");
    auto* demo = Find<CarouselDemo>();
    ASSERT_NE(demo, nullptr);
    auto bounds = [](const engine::GameObject* object) {
        // Corner 0 is the lower left and corner 2 the upper right, so the array holds left,
        // bottom, right, top.
        const auto corners = dynamic_cast<const engine::RectTransform*>(object->transform())->GetWorldCorners();
        return std::array<float, 4>{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    };
    const std::array<float, 4> middle = bounds(engine::Scene::Find("Canvas/Carousel/Cards/Viewport/Content")
                                                   ->transform()->GetChild(2)->gameObject());
    for (const char* arrow : {"btnLeft", "btnRight"}) {
        const auto a = bounds(engine::Scene::Find(std::string("Canvas/Carousel/Cards/Viewport/") + arrow));
        engine::Transform* content = engine::Scene::Find("Canvas/Carousel/Cards/Viewport/Content")->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            const auto c = bounds(content->GetChild(i)->gameObject());
            // The comparisons are strict, so boxes that merely share an edge do not overlap: an
            // arrow starting at x 200 beside a card ending at x 200 gives 200 < 200, which is
            // false.
            const bool overlap = a[0] < c[2] && c[0] < a[2] && a[1] < c[3] && c[1] < a[3];
            EXPECT_FALSE(overlap) << arrow << " over card " << i;
        }
    }
    // Just right of the middle card, before its neighbour begins.
    const engine::Vector2 gap{middle[2] + 15, 0};
    host->DragAlong({gap, {gap.x - 300, 0}}, 4);
    Frames(30);
    // One announcement from opening the page plus one for this turn makes 2; a drag that was
    // ignored would leave 1.
    EXPECT_EQ(demo->modeChanges(), 2) << "a drag from the gap turns the carousel";
}

}  // namespace
}  // namespace gallerytest
