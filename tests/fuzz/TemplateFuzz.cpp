// Fuzz target: screen templates. Parses the input as a template and, when it is accepted,
// instantiates it with every component type of the game under a canvas, runs one frame with a
// layout pass, and destroys it again. A refused template must only be an error value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/AppComponents.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Runtime {
    Runtime() {
        fuzz::SilenceLog();
        engine::Resources::SetRoot(FUZZ_ASSETS_DIR);
        RegisterAppComponents();
    }
    engine::FrameLoop loop;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Runtime runtime;
    auto tpl = engine::Template::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!tpl) {
        return 0;
    }
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::Object::Instantiate(*tpl, canvas->transform());
    runtime.loop.Step(1.0 / 60);
    engine::CanvasUpdateRegistry::PerformUpdate();
    engine::LayoutRebuilder::RebuildMarked();
    engine::Object::DestroyImmediate(canvas);
    runtime.loop.Step(1.0 / 60);
    return 0;
}
