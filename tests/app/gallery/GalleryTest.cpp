/*
 * Covers the gallery as a whole and its pinch-zoom page. The first tests build the pages from
 * their templates and walk from the list to a page and back; the others zoom the picture with two
 * injected fingers or with Ctrl and one pointer. Zoom results are checked as colours in a Shot or
 * as the widget's local scale, which is the finger distance now divided by the distance at
 * landing.
 */
#include <filesystem>

#include "GalleryTestSupport.h"
#include "app/SceneRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Input.h"
#include "engine/ui/Button.h"
#include "widgets/PinchZoom.h"

namespace gallerytest {
namespace {

using GalleryTest = GalleryPageTest;

TEST_F(GalleryTest, EveryPageHasATemplateThatBuilds) {
    ASSERT_FALSE(Gallery::PageNames().empty());
    for (const std::string& page : Gallery::PageNames()) {
        // The path is tested for a value before it is dereferenced, so a page without a template
        // fails with its name.
        auto file = engine::Resources::FilePath(Gallery::kTemplateFolder + page, ".json");
        ASSERT_TRUE(file && std::filesystem::exists(*file)) << page;
        Gallery::BuildPage(page);
        EXPECT_NE(engine::Scene::Find("Canvas/" + page), nullptr) << page;
        // Unloading inside the loop keeps pages from piling up, so the lookup for the next one
        // cannot meet leftovers.
        engine::Scene::Unload();
    }
    EXPECT_FALSE(Gallery::LoadPage("NoSuchPage"));
}

TEST_F(GalleryTest, TheListOpensAPageAndBackReturns) {
    SceneRegistry::RegisterAppScenes();
    ASSERT_TRUE(SceneRegistry::Load(Gallery::kIndexScene));
    Frames(2);
    engine::GameObject* row = engine::Scene::Find("Canvas/Viewport/Content/PinchZoom");
    ASSERT_NE(row, nullptr);
    host->Tap(Centre(row));
    Frames(2);
    // The list row is also named PinchZoom, so the widget's type, not the object's name, tells the
    // page from the list.
    EXPECT_NE(Find<widgets::PinchZoom>(), nullptr);
    engine::GameObject* back = engine::Scene::Find("Canvas/Back");
    ASSERT_NE(back, nullptr);
    host->Tap(Centre(back));
    Frames(2);
    EXPECT_EQ(Find<widgets::PinchZoom>(), nullptr);
    EXPECT_NE(engine::Scene::Find("Canvas/Viewport/Content/PinchZoom"), nullptr);
}

constexpr engine::Color32 kRed{224, 72, 72, 255};
constexpr engine::Color32 kYellow{224, 192, 64, 255};

TEST_F(GalleryTest, PinchZoomPageGrowsThePictureUnderTwoFingers) {
    Open("PinchZoom");
    Shot("0-start");
    EXPECT_TRUE(Near(Pixel({-100, 100}), kRed));
    EXPECT_TRUE(Near(Pixel({-300, 300}), kBackground));

    host->InjectPointerDown({-50, 0}, 0);
    host->InjectPointerDown({50, 0}, 1);
    // This frame separates landing from spreading; the next test puts both into one frame.
    Frames(1);
    host->InjectPointerMove({-100, 0}, 0);
    host->InjectPointerMove({100, 0}, 1);
    Frames(2);
    Shot("1-pinched");
    // The fingers go from 100 to 200 units apart, a scale of 2. About the centre, this point now
    // shows what lay at (-150, 150), while (-450, 0) maps to (-225, 0), still outside the picture.
    EXPECT_TRUE(Near(Pixel({-300, 300}), kRed));
    EXPECT_TRUE(Near(Pixel({300, -300}), kYellow));
    EXPECT_TRUE(Near(Pixel({-450, 0}), kBackground));
}

TEST_F(GalleryTest, PinchZoomBaselineIsTheDistanceWhenTheSecondFingerLands) {
    // Fingers land 120 units apart, already move to 140 within the frame they land in, then spread
    // 20 units a frame to 320: the scale is 320 / 120, not 320 / 140.
    Open("PinchZoom");
    auto* zoom = Find<widgets::PinchZoom>();
    ASSERT_NE(zoom, nullptr);
    // Puts the fingers at -half and +half, so their distance is twice half and their midpoint
    // stays at the origin.
    auto place = [this](float half, bool down) {
        for (int finger : {0, 1}) {
            const engine::Vector2 at{finger == 0 ? -half : half, 0};
            down ? host->InjectPointerDown(at, finger) : host->InjectPointerMove(at, finger);
        }
    };
    place(60, true);
    place(70, false);
    Frames(1);
    for (float half = 80; half <= 160; half += 10) {
        place(half, false);
        Frames(1);
    }
    // 160 / 60 is about 2.67; a baseline taken after the first move would give 160 / 70, about
    // 2.29, far outside the tolerance.
    EXPECT_NEAR(zoom->transform()->localScale().x, 160.0f / 60.0f, 0.01f);
}

TEST_F(GalleryTest, PinchZoomPageTakesCtrlDragAsTwoMirroredFingers) {
    Open("PinchZoom");
    auto key = [this](engine::InputEvent::Type type) {
        engine::InputEvent e;
        e.type = type;
        e.key = engine::KeyCode::LeftControl;
        host->renderer().PushEvent(e);
    };
    // Pushed before the pointer lands, so that Ctrl is already held when the drag begins.
    key(engine::InputEvent::Type::KeyDown);
    host->InjectPointerDown({100, 0});
    Frames(1);
    host->InjectPointerMove({300, 0});
    Frames(2);
    auto* zoom = Find<widgets::PinchZoom>();
    ASSERT_NE(zoom, nullptr);
    // The mirrored finger starts at -100 and ends at -300: the distance grows from 200 to 600, a
    // scale of 3.
    EXPECT_NEAR(zoom->transform()->localScale().x, 3.0f, 0.01f);
    host->InjectPointerUp({300, 0});
    key(engine::InputEvent::Type::KeyUp);
    Frames(2);
    // Releasing the one pointer has to end the mirrored touch as well.
    EXPECT_EQ(engine::Input::touchCount(), 0);
    Shot("2-ctrl-drag");
    EXPECT_TRUE(Near(Pixel({-500, 500}), kRed));
}

}  // namespace
}  // namespace gallerytest
