/*
 * Builds the "Main" scene in code: two canvases, the audio objects, the camera and the home
 * screen. Build makes the canvases first because UIManager and the camera's SetCameraAndCanvas are
 * handed their scalers and the pop-up layer, and it makes the home screen last, under the main
 * canvas. Missing sounds or a missing home template are logged, and the rest of the scene is still
 * made.
 */
#include "app/FirstScene.h"

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "shell/AudioManager.h"
#include "shell/SetCameraAndCanvas.h"
#include "shell/SoundsEffect.h"
#include "shell/UIManager.h"

namespace {

// Above the 0 that Build gives the main canvas; a canvas meant to lie between the two has 1 to 9
// to use.
constexpr int kPopCanvasSortingOrder = 10;
constexpr const char* kSoundsFolder = "Sounds/";

engine::RectTransform* MakeUiObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    return go->AddComponent<engine::RectTransform>();
}

// Fills the whole parent rectangle.
void Stretch(engine::RectTransform* rect) {
    // The anchors sit on the parent's opposite corners, so a size delta of zero adds nothing to
    // the parent's size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// Both canvases get their scaling here, with the same portrait reference of 1080 by 1920, so a
// pop-up is set up to scale like the screen beneath it; only the sorting order differs. Build
// passes the returned scaler on to the components that need it.
engine::CanvasScaler* MakeCanvas(engine::RectTransform* root, int sortingOrder) {
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    return scaler;
}

// The clips of every sound the game names, from "Sounds/<name>", each read when first played
// (the home screen plays the music alone); the missing ones are named in one warning (the game
// runs on without them).
void AddClips(AudioManager& audio) {
    std::string missing;
    // Counts through the enum's numbers, so it relies on Heaven to DragSound having no gaps, and a
    // sound declared outside that range gets no clip here.
    for (int i = static_cast<int>(SoundsEffect::Heaven); i <= static_cast<int>(SoundsEffect::DragSound);
         ++i) {
        const std::string name = SoundsEffectName(static_cast<SoundsEffect>(i));
        const std::string path = kSoundsFolder + name;
        const auto file = engine::Resources::FilePath(path, ".wav");
        if (!file || !std::filesystem::exists(*file)) {
            missing += (missing.empty() ? "" : ", ") + name;
            continue;
        }
        // The clip is registered by its path without ".wav", which was added above only to look
        // for the file.
        audio.AddClipOnDemand(name, path);
    }
    if (!missing.empty()) {
        engine::Log::Warning("AudioManager: no sound for " + missing + " in " + kSoundsFolder);
    }
}

void MakeAudio() {
    engine::GameObject* go = engine::GameObject::Create("AudioManager");
    // Entry 0 plays the music, entry 1 the effects.
    for (const char* name : {"BgMusic", "Sound"}) {
        // Swapping the two names would swap the roles of the sources.
        engine::GameObject::Create(name, go->transform())
            ->AddComponent<engine::AudioSource>()
            ->SetPlayOnAwake(false);
    }
    AddClips(*go->AddComponent<AudioManager>());
}

void MakeHomeScreen(engine::Transform* canvas) {
    const auto file = engine::Resources::FilePath(FirstScene::kHomeTemplate, ".json");
    // An absent template is a warning and leaves the canvas without a home screen; one that is
    // present but cannot be made is an error.
    if (!file || !std::filesystem::exists(*file)) {
        engine::Log::Warning(std::string("The home screen UIHome is missing: no template ") +
                             FirstScene::kHomeTemplate);
        return;
    }
    if (engine::Object::Instantiate(std::string_view(FirstScene::kHomeTemplate), canvas) == nullptr) {
        engine::Log::Error(std::string("The home screen UIHome cannot be made from ") +
                           FirstScene::kHomeTemplate);
    }
}

}  // namespace

void FirstScene::Load() {
    engine::Scene::Load(kName, &FirstScene::Build);
}

void FirstScene::Build() {
    engine::RectTransform* canvasRoot = MakeUiObject("Canvas", nullptr);
    engine::CanvasScaler* mainScaler = MakeCanvas(canvasRoot, 0);

    // Pop-ups live on a canvas of their own, so that screens brought to the front of the main
    // canvas never cover them.
    engine::RectTransform* popRoot = MakeUiObject("PopCanvas", nullptr);
    engine::CanvasScaler* popScaler = MakeCanvas(popRoot, kPopCanvasSortingOrder);
    engine::RectTransform* popLayer = MakeUiObject("popUI", popRoot);
    Stretch(popLayer);

    auto* manager = canvasRoot->gameObject()->AddComponent<UIManager>();
    manager->popUI = popLayer;
    manager->mainCanvas = mainScaler;

    MakeAudio();

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    auto* fit = cameraObject->AddComponent<SetCameraAndCanvas>();
    fit->canvas = mainScaler;
    fit->popCanvas = popScaler;

    MakeHomeScreen(canvasRoot);
}
