// Opening a bundle of 100 sprites (64 x 64 PNGs) from the data folder and loading every one of
// them by name through ABManager, then unloading it: with the pixels left to decode when first
// drawn (as a screen loads them), and with every picture decoded.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/render/AssetLoaders.h"
#include "net/ABManager.h"
#include "tests/engine/bundle/AssetFixture.h"

namespace {

constexpr int kSprites = 100;
constexpr int kSide = 64;

// Owns the bundle on disk for as long as the object lives: the constructor writes it and points
// the persistent data path at its folder, so "sprites" can later be opened by name alone, and the
// destructor deletes the folder.
class BundleFolder {
public:
    BundleFolder() : root_(std::filesystem::temp_directory_path() / ("abmanager-bench-" + std::to_string(::getpid()))) {
        std::map<std::string, std::string> entries;
        for (int i = 0; i < kSprites; ++i) {
            std::vector<std::uint8_t> rgba(kSide * kSide * 4);
            for (std::size_t p = 0; p < rgba.size(); ++p) {
                // Sprites start at different points of one repeating pattern: sprite 0 begins 0,
                // 7, 14 and sprite 1 begins 13, 20, 27. As 251 is prime, the 100 offsets all
                // differ, so no two pictures are equal.
                rgba[p] = static_cast<std::uint8_t>((p * 7 + static_cast<std::size_t>(i) * 13) % 251);
            }
            entries["assets/sprites/s" + std::to_string(i) + ".png"] = engine::Png::Encode(kSide, kSide, rgba).value();
        }
        assetfixture::WriteBundle(root_ / "sprites", entries);
        engine::Application::SetPersistentDataPath(root_.string());
        engine::RegisterRenderLoaders();
    }
    ~BundleFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

void OpenAndLoadAll(benchmark::State& state, bool decode) {
    // Built on the first call and shared by both benchmarks, so encoding the PNGs stays outside
    // the timed loop.
    static BundleFolder folder;
    std::size_t pixels = 0;
    for (auto _ : state) {
        auto bundle = VerumoFW::ABManager::LoadAssetBundle("sprites");
        if (!bundle) {
            state.SkipWithError("the bundle does not open");
            return;
        }
        for (const auto& name : bundle->GetAllAssetNames()) {
            auto sprite = VerumoFW::ABManager::LoadResource<engine::Sprite>(name, "sprites");
            if (decode && sprite) {
                // Asking for the pixels is what makes this the decoded case; the sum gives the
                // result a use after the loop.
                pixels += sprite->texture()->pixels().size();
            }
            benchmark::DoNotOptimize(sprite);
        }
        VerumoFW::ABManager::UnLoadResource("sprites");
    }
    benchmark::DoNotOptimize(pixels);
    // One item is one sprite, not one bundle.
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_OpenBundleAndLoadAllSprites(benchmark::State& state) {
    OpenAndLoadAll(state, false);
}
void BM_OpenBundleAndLoadAllSpritesDecoded(benchmark::State& state) {
    OpenAndLoadAll(state, true);
}
BENCHMARK(BM_OpenBundleAndLoadAllSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBundleAndLoadAllSpritesDecoded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
