// The screenshot's cost: a 540 x 960 picture like the game's screens (flat panels, a large soft
// disc, sprites, anti-aliased text) packed fast, the same drawn into an offscreen target and saved
// as a file, and the worst case for the packer, noise, which no filter or match shortens.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/render/AssetLoaders.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// The offscreen target, the noise buffer and the byte count in Report all use this one size, so
// the two encode benchmarks pack equally many pixels: 540 * 960 * 4 = 2,073,600 bytes.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Unwraps a Result or throws its error text. Nothing here catches the exception, so a sprite that
// fails to load ends the run instead of letting a partial picture be timed.
template <typename T>
T Need(Result<T> r) {
    if (!r) {
        throw std::runtime_error(r.error());
    }
    // Moved out because T can be move-only, as the renderer's unique_ptr is.
    return std::move(r).value();
}

// A home screen's kind of picture, from the shipped sprites and the default font.
std::unique_ptr<Renderer> DrawScreen() {
    std::unique_ptr<Renderer> r = Need(Renderer::CreateOffscreen(kWidth, kHeight));
    const std::filesystem::path assets = BENCH_ASSETS_DIR;
    auto circle = Need(LoadSprite(assets, "Sprites/Circle"));
    auto button = Need(LoadSprite(assets, "Sprites/Button"));
    auto icon = Need(LoadSprite(assets, "Sprites/IconSettings"));
    r->BeginFrame(Color(0.12f, 0.14f, 0.26f));
    DrawOptions soft;
    soft.color = Color(1, 1, 1, 0.08f);
    // Nearly transparent and larger than the target: x runs from -60 to 600 on a width of 540, so
    // both sides are cut off and the blended area covers the full width.
    r->DrawSprite(*circle, {-60, -40, 660, 640}, soft);
    const Color balls[] = {Color(0.9f, 0.2f, 0.2f), Color(0.95f, 0.8f, 0.1f), Color(0.2f, 0.4f, 0.95f),
                           Color(0.2f, 0.7f, 0.25f), Color(0.55f, 0.25f, 0.85f)};
    for (int i = 0; i < 5; ++i) {
        DrawOptions tint;
        tint.color = balls[i];
        // Left edges at 120, 185, 250, 315 and 380; the last ball ends at 420, which leaves 120 on
        // either side.
        r->DrawSprite(*circle, {120.0f + 65.0f * static_cast<float>(i), 330, 40, 40}, tint);
    }
    DrawOptions green;
    green.color = Color(0.22f, 0.66f, 0.42f);
    green.sliced = true;
    r->DrawSprite(*button, {116, 556, 308, 108}, green);
    r->DrawSprite(*icon, {450, 20, 72, 72});
    auto title = Font::Default(80, true);
    auto small = Font::Default(26);
    r->DrawText(*title, "Tallowmere", {24, 150}, Color(1.0f, 0.8f, 0.4f));
    r->DrawText(*small, "connect the colours", {130, 252}, Color(0.8f, 0.8f, 0.95f));
    r->DrawText(*title, "play", {206, 570}, Color::white());
    r->DrawText(*small, "1.0.0", {244, 906}, Color(0.6f, 0.6f, 0.7f));
    return r;
}

std::vector<std::uint8_t> Noise() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The fixed seed yields the same bytes in every run, so png_bytes stays comparable between
    // runs.
    std::mt19937 random(7);
    for (auto& b : px) {
        b = static_cast<std::uint8_t>(random());
    }
    return px;
}

// Throughput counts the raw RGBA input, not the packed output: 10 iterations report 20,736,000
// bytes whatever size the PNG has. The packed size goes into its own counter.
void Report(benchmark::State& state, std::size_t bytes) {
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_EncodeScreenFast(benchmark::State& state) {
    // Drawing and reading back happen before the loop, so only the packing is timed.
    auto r = DrawScreen();
    auto shot = Need(r->ReadPixels());
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = Png::Encode(kWidth, kHeight, shot->pixels(), Png::Packing::Fast);
        bytes = png.value().size();
        benchmark::DoNotOptimize(png);
    }
    Report(state, bytes);
}
BENCHMARK(BM_EncodeScreenFast)->Unit(benchmark::kMillisecond);

void BM_EncodeNoiseFast(benchmark::State& state) {
    const auto px = Noise();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = Png::Encode(kWidth, kHeight, px, Png::Packing::Fast);
        bytes = png.value().size();
        benchmark::DoNotOptimize(png);
    }
    Report(state, bytes);
}
BENCHMARK(BM_EncodeNoiseFast)->Unit(benchmark::kMillisecond);

// The whole screenshot step after a frame is drawn: the target read, packed and written.
void BM_SaveScreenshot(benchmark::State& state) {
    auto r = DrawScreen();
    // The process id keeps two runs going at the same time from writing to the same file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("png-bench-" + std::to_string(::getpid()) + ".png")).string();
    for (auto _ : state) {
        Status saved = r->SaveScreenshot(file);
        if (!saved) {
            state.SkipWithError(saved.error().c_str());
            // SkipWithError only marks the benchmark as failed; the loop has to be left
            // explicitly.
            break;
        }
    }
    std::error_code ec;
    // The size must be read before the file is removed. The error_code overloads keep both calls
    // from throwing when no file was saved.
    Report(state, std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
