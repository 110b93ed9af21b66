#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace rendertest {

// A folder of its own under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Channels within `tol` of the expected colour.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tol && d(actual.g, expected.g) <= tol && d(actual.b, expected.b) <= tol &&
        d(actual.a, expected.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
           << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
           << int(expected.a) << ")";
}

// Opaque pixels that do not repeat or pack (a fixed pseudo-random sequence): a PNG of them holds
// each row's data in its own stretch of the file, and a wrong pixel anywhere shows.
inline std::vector<std::uint8_t> Noise(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < px.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        px[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 24);
    }
    return px;
}

inline std::unique_ptr<engine::Renderer> Offscreen(int w, int h) {
    auto r = engine::Renderer::CreateOffscreen(w, h);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? std::move(r).value() : nullptr;
}

inline engine::Color32 PixelAt(const engine::Renderer& r, int x, int y) {
    auto px = r.ReadPixels();
    EXPECT_TRUE(px.ok()) << px.error();
    return px.ok() ? px.value()->GetPixel(x, y) : engine::Color32{};
}

}  // namespace rendertest
