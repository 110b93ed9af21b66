#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/AppComponents.h"
#include "app/gallery/Gallery.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHost.h"

namespace gallerytest {

// Channels within `tol` of the expected colour.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tol = 6) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tol && d(actual.g, expected.g) <= tol && d(actual.b, expected.b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// A gallery page on a headless host (540 x 960 pixels, canvas 1080 x 1920 units, origin at the
// screen centre). Shot() writes gallery/NAME-STEP.png in the build tree and keeps the picture
// for Pixel().
class GalleryPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
        engine::UiHostOptions options;
        options.headless = true;
        auto made = engine::UiHost::Create(options);
        ASSERT_TRUE(made) << made.error();
        host = std::move(made.value());
        engine::Input::Reset();
        engine::LayoutRebuilder::Clear();
        RegisterAppComponents();
        Gallery::RegisterPages();
    }
    void TearDown() override {
        engine::Scene::Unload();
        host.reset();
    }

    // Loads the page and runs two frames (start-up and the first layout).
    void Open(const std::string& page) {
        page_ = page;
        ASSERT_TRUE(Gallery::LoadPage(page)) << page;
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->RunFrame();
        }
    }
    // Draws the current frame, writes it as gallery/PAGE-STEP.png and keeps it.
    void Shot(const std::string& step) {
        const std::filesystem::path dir = GALLERY_SHOT_DIR;
        std::filesystem::create_directories(dir);
        const std::string file = (dir / (page_ + "-" + step + ".png")).string();
        engine::Status saved = host->SaveScreenshot(file);
        ASSERT_TRUE(saved) << saved.error();
        auto loaded = engine::Texture::LoadFile(file);
        ASSERT_TRUE(loaded) << loaded.error();
        picture_ = loaded.value();
    }
    // The colour of the last shot at a canvas point.
    engine::Color32 Pixel(engine::Vector2 canvasPoint) const {
        if (picture_ == nullptr) {
            ADD_FAILURE() << "no shot taken";
            return {};
        }
        engine::Vector2 p = host->CanvasToPixel(canvasPoint);
        return picture_->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The centre of an object's rectangle in canvas units: where a tap hits it.
    static engine::Vector2 Centre(const engine::GameObject* object) {
        auto* rect = dynamic_cast<const engine::RectTransform*>(object->transform());
        if (rect == nullptr) {
            return object->transform()->position().xy();
        }
        auto corners = rect->GetWorldCorners();
        return ((corners[0] + corners[2]) * 0.5f).xy();
    }
    template <class T>
    static T* Find() {
        return engine::Scene::FindObjectOfType<T>();
    }

    std::unique_ptr<engine::UiHost> host;

private:
    std::string page_;
    std::shared_ptr<engine::Texture> picture_;
};

// The gallery's page background and its Back button's colour.
inline constexpr engine::Color32 kBackground{23, 26, 33, 255};

}  // namespace gallerytest
