#include "app/gallery/Gallery.h"

#include <algorithm>
#include <string_view>

#include "app/gallery/GalleryUi.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

constexpr Color kBackground{0.09f, 0.10f, 0.13f, 1.0f};
constexpr Color kButton{0.20f, 0.36f, 0.62f, 1.0f};
constexpr Color kBackButton{0.35f, 0.35f, 0.40f, 1.0f};
constexpr float kRowPitch = 170.0f;

std::vector<std::string>& Pages() {
    static std::vector<std::string> pages;
    return pages;
}

// The camera and a canvas over the screen at the reference size, with a plain background.
RectTransform* MakeScreen() {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* root = engine::GameObject::Create("Canvas")->AddComponent<RectTransform>();
    root->gameObject()->AddComponent<engine::Canvas>();
    auto* scaler = root->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    auto* background = engine::GameObject::Create("Background", root)->AddComponent<RectTransform>();
    gallery_ui::Stretch(background);
    auto* image = background->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Image::WhiteSprite());
    image->SetColor(kBackground);
    return root;
}

}  // namespace

void Gallery::AddPage(const std::string& name) {
    if (!HasPage(name)) {
        Pages().push_back(name);
    }
}

std::vector<std::string> Gallery::PageNames() {
    return Pages();
}

bool Gallery::HasPage(const std::string& name) {
    return std::find(Pages().begin(), Pages().end(), name) != Pages().end();
}

void Gallery::LoadIndex() {
    engine::Scene::Load(kIndexScene, &Gallery::BuildIndex);
}

bool Gallery::LoadPage(const std::string& name) {
    if (!HasPage(name)) {
        return false;
    }
    engine::Scene::Load(std::string(kIndexScene) + "/" + name, [name] { BuildPage(name); });
    return true;
}

void Gallery::BuildIndex() {
    RectTransform* root = MakeScreen();
    RectTransform* title = gallery_ui::MakeRect("Title", root, {0.5f, 1}, {0.5f, 1}, {1000, 160}, {0, -40});
    gallery_ui::MakeLabel(title, "Widget gallery", 72, Color::white());

    // The page buttons scroll when they outgrow the screen.
    RectTransform* view = gallery_ui::MakeRect("Viewport", root, {0.5f, 0.5f}, {0.5f, 1}, {1000, 1640}, {0, 760});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* hit = view->gameObject()->AddComponent<engine::Image>();
    hit->SetSprite(engine::Image::WhiteSprite());
    hit->SetColor(Color::clear());
    const auto count = static_cast<float>(Pages().size());
    RectTransform* content =
        gallery_ui::MakeRect("Content", view, {0.5f, 1}, {0.5f, 1}, {1000, count * kRowPitch}, {0, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;

    float y = 0.0f;
    for (const std::string& name : Pages()) {
        RectTransform* row = gallery_ui::MakeRect(name, content, {0.5f, 1}, {0.5f, 1}, {960, 140}, {0, y});
        gallery_ui::MakeButton(row, name, kButton, [name] { LoadPage(name); });
        y -= kRowPitch;
    }
}

void Gallery::BuildPage(const std::string& name) {
    RectTransform* root = MakeScreen();
    const std::string path = kTemplateFolder + name;
    if (engine::Object::Instantiate(std::string_view(path), root) == nullptr) {
        engine::Log::Error("Gallery: the page " + name + " cannot be made from " + path);
    }
    // Drawn last, above the page.
    RectTransform* back = gallery_ui::MakeRect("Back", root, {0, 1}, {0, 1}, {220, 100}, {20, -20});
    gallery_ui::MakeButton(back, "Back", kBackButton, [] { LoadIndex(); });
}
