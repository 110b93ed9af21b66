// The scenes of the executable: the game's first scene and the developer screens.
#include <string>

#include "app/FirstScene.h"
#include "app/gallery/Gallery.h"
#include "app/SceneRegistry.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"
#include "game/editor/EditorComponents.h"
#include "app/devscreens/NetScreens.h"
#include "sdk/DemoVerumo.h"

namespace {

// A developer screen whose template carries its own canvas, with a camera to draw it.
SceneRegistry::Builder TemplateScene(std::string templatePath) {
    return [templatePath] {
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        if (engine::Object::Instantiate(std::string_view(templatePath)) == nullptr) {
            engine::Log::Error("The scene's screen cannot be made from " + templatePath);
        }
    };
}

}  // namespace

void SceneRegistry::RegisterAppScenes() {
    Register(kDefault, &FirstScene::Build);
    RegisterEditorComponents();
    // The two level generators.
    Register("UIEditor", TemplateScene("Prefabs/Editor/UIEditor"));
    Register("SaveFile", TemplateScene("Prefabs/Editor/SaveFile"));
    // The SDK guest login into the game-server login.
    RegisterNetScreens();
    Register("demoLogin", TemplateScene("Prefabs/Dev/demoLogin"));
    // One button per game-server operation, each result logged.
    Register("NetworkTest", TemplateScene("Prefabs/Dev/NetworkTest"));
    // The SDK bridge's sample: SDK calls and the SDK server, once.
    RegisterSdkComponents();
    Register("DemoVerumo", TemplateScene("Prefabs/Dev/DemoVerumo"));
    // The widget gallery's page list.
    Gallery::RegisterPages();
    Register(Gallery::kIndexScene, &Gallery::BuildIndex);
}
