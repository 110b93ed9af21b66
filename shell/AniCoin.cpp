#include "shell/AniCoin.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "shell/DataPath.h"

void AniCoin::Awake() {
    // A missing atlas is logged by the loader; the coin then stays as it is.
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(DataPath::AtlasAniCoin);
    spriteAtlas = atlas ? atlas.shared() : nullptr;
}

void AniCoin::OnEnable() {
    StartCoroutine(Frames());
}

engine::Routine AniCoin::Frames() {
    while (true) {
        if (engine::Image* image = imgCoin.get(); image != nullptr && spriteAtlas) {
            image->SetSprite(spriteAtlas->GetSprite(std::to_string(index)));
        }
        index += 1;
        if (index > kFrames) {
            index = 1;
        }
        co_await engine::WaitForSeconds{kFrameSeconds};
    }
}

void AniCoin::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "imgCoin", imgCoin);
}

void AniCoin::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgCoin);
}
