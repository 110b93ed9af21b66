// Fuzz target: asset bundles from memory: the zip reader, then every entry as every asset kind a
// bundle yields (sprite, texture, sound clip, template). A bad archive is refused whole; a bad
// entry is an error of its own and leaves the others loadable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Template.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/Sprite.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    static const bool registered = [] {
        engine::RegisterRenderLoaders();
        engine::RegisterAudioLoaders();
        return true;
    }();
    (void)registered;
    auto bundle = engine::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ab");
    if (!bundle) {
        return 0;
    }
    for (const std::string& name : bundle.value()->GetAllAssetNames()) {
        if (auto sprite = bundle.value()->LoadAsset<engine::Sprite>(name)) {
            (void)sprite->texture()->pixels();
        }
        (void)bundle.value()->LoadAsset<engine::Texture>(name);
        if (auto clip = bundle.value()->LoadAsset<engine::AudioClip>(name)) {
            (void)clip->samples();
        }
        (void)bundle.value()->LoadAsset<engine::Template>(name);
    }
    bundle.value()->Unload();
    return 0;
}
