// Tinted and faded sprites copied onto the offscreen target are blended by the renderer's own
// loop: it must leave exactly the pixels SDL's software renderer leaves for the same copy, which
// the reference here draws through SDL itself (a scaled copy made first, then blended with
// colour and alpha modulation, as the renderer did before it had its own loop).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Texture;

// Side of the square target in pixels. The cases are laid out around it: a copy at 2,3 of 41 x 43
// ends at 43,46 and fits, while one at x = 60 misses the target entirely.
constexpr int kSide = 48;

// Pixels of every kind of alpha: fully clear, opaque and between, in a fixed pseudo-random
// sequence, so that a wrong channel anywhere shows.
std::vector<std::uint8_t> Mottled(int w, int h, std::uint32_t seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on every platform.
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        state = state * 1664525u + 1013904223u;
        px[i] = static_cast<std::uint8_t>(state >> 24);
        if (i % 4 == 3 && (i / 4) % 5 == 0) {
            // Every fifth pixel has its alpha forced: pixels 0, 10 and 20 become clear, 5, 15 and
            // 25 opaque. The others keep their random alpha.
            px[i] = (i / 4) % 10 == 0 ? 0 : 255;
        }
    }
    return px;
}

// One row of the case table, read by both sides: ThroughSdl uses the rectangles as they are, the
// test turns them into a textured quad.
struct Copy {
    const char* what;
    SDL_Color tint;
    int srcX, srcY, srcW, srcH;  // texels of the 16 x 16 source
    SDL_Rect dst;
    SDL_Rect clip;  // w == 0: none
    Texture::Filter filter;
};

// What SDL's software renderer gives for `copy` over the frame `below` (RGBA bytes).
std::vector<std::uint8_t> ThroughSdl(const std::vector<std::uint8_t>& below, const std::vector<std::uint8_t>& source,
                                     const Copy& copy) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(target, nullptr);
    // RGBA32 means the bytes R, G, B, A in memory whatever the byte order of the machine, while
    // ARGB8888 is a packed 32-bit value, so the frame has to be converted and not just copied.
    SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGBA32, below.data(), kSide * 4, SDL_PIXELFORMAT_ARGB8888,
                      target->pixels, target->pitch);
    // This renderer draws straight into the surface's pixels, so the frame converted above is what
    // the copy is blended over, and the surface must outlive the renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    EXPECT_NE(renderer, nullptr);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 16, 16);
    std::vector<std::uint8_t> argb(source.size());
    SDL_ConvertPixels(16, 16, SDL_PIXELFORMAT_RGBA32, source.data(), 16 * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), 16 * 4);
    SDL_UpdateTexture(texture, nullptr, argb.data(), 16 * 4);
    SDL_SetTextureScaleMode(texture,
                            copy.filter == Texture::Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_Texture* from = texture;
    SDL_Rect part{copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    // A copy of unchanged size skips the scaling pass and is blended straight from the source
    // texture. The 8 x 11 part drawn at 30 x 37 goes through a 30 x 37 texture first.
    if (copy.srcW != copy.dst.w || copy.srcH != copy.dst.h) {
        from = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.dst.w, copy.dst.h);
        SDL_SetRenderTarget(renderer, from);
        // Without blending, the scaled texels replace the new texture's contents, alpha included.
        // Blending here would mix them with whatever it held and apply alpha twice.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, &part, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        // The scaled texture holds just the wanted part, so the final copy takes all of it, texel
        // for pixel.
        part = SDL_Rect{0, 0, copy.dst.w, copy.dst.h};
    }
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
    // The modulation is set on the texture of the final copy, so it acts once, on texels that are
    // already filtered. Tinting before scaling would round differently.
    SDL_SetTextureColorMod(from, copy.tint.r, copy.tint.g, copy.tint.b);
    SDL_SetTextureAlphaMod(from, copy.tint.a);
    // Set after the scaling pass, so that the clip limits only the final copy.
    if (copy.clip.w > 0) {
        SDL_RenderSetClipRect(renderer, &copy.clip);
    }
    SDL_RenderCopy(renderer, from, &part, &copy.dst);
    std::vector<std::uint8_t> out(below.size());
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kSide * 4);
    // With no scaling pass both names point to one texture, which must be destroyed once.
    if (from != texture) {
        SDL_DestroyTexture(from);
    }
    SDL_DestroyTexture(texture);
    // Destroying a renderer frees its textures too, so they go before it, and the surface it draws
    // into goes last.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return out;
}

// The first pixel where two frames differ, or "" when they are the same.
std::string FirstDifference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
    // Equal sizes keep the indexing of `want` below within its bounds.
    if (got.size() != want.size()) {
        return "frames of different sizes";
    }
    for (std::size_t i = 0; i < got.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (got[i + k] != want[i + k]) {
                // Turns the byte offset into a pixel: offset 5000 is pixel 1250, which in rows of
                // 48 is reported as 2,26. Channels 0 to 3 are red, green, blue and alpha.
                const int p = static_cast<int>(i / 4);
                return "at " + std::to_string(p % kSide) + "," + std::to_string(p / kSide) + " channel " +
                       std::to_string(k) + ": " + std::to_string(got[i + k]) + " instead of " +
                       std::to_string(want[i + k]);
            }
        }
    }
    return "";
}

TEST(ModulatedCopyTest, TintedAndFadedCopiesGiveSdlsPixels) {
    constexpr auto kLinear = Texture::Filter::Linear;
    constexpr auto kPoint = Texture::Filter::Point;
    // The home screen's large circle: white at 0.05 of its alpha, scaled up several times.
    const Copy cases[] = {
        {"faded like the home screen's circle", {255, 255, 255, 13}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"alpha 0", {255, 255, 255, 0}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"alpha 1", {255, 255, 255, 1}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"alpha 254", {255, 255, 255, 254}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"untinted", {255, 255, 255, 255}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"black", {0, 0, 0, 255}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"tinted and faded", {200, 100, 50, 128}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"channels at their edges", {1, 254, 0, 77}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kLinear},
        {"tinted, opaque", {254, 1, 255, 255}, 0, 0, 16, 16, {2, 3, 41, 43}, {}, kPoint},
        {"scaled down", {255, 255, 255, 13}, 0, 0, 16, 16, {3, 4, 9, 7}, {}, kLinear},
        {"scaled down without filtering", {30, 255, 90, 160}, 0, 0, 16, 16, {3, 4, 11, 5}, {}, kPoint},
        {"part of the texture", {90, 255, 180, 200}, 4, 2, 8, 11, {5, 5, 30, 37}, {}, kLinear},
        {"partly off the top left", {255, 255, 255, 13}, 0, 0, 16, 16, {-9, -14, 40, 44}, {}, kLinear},
        {"partly off the bottom right", {60, 70, 80, 90}, 0, 0, 16, 16, {20, 25, 50, 47}, {}, kPoint},
        {"wholly off the target", {60, 70, 80, 90}, 0, 0, 16, 16, {60, 10, 20, 20}, {}, kLinear},
        {"clipped", {255, 255, 255, 13}, 0, 0, 16, 16, {2, 3, 41, 43}, {10, 7, 19, 23}, kLinear},
        {"clipped and off the target", {128, 128, 255, 250}, 0, 0, 16, 16, {-6, 20, 40, 40}, {0, 12, 30, 30}, kLinear},
        {"same size, faded", {255, 255, 255, 13}, 0, 0, 16, 16, {7, 9, 16, 16}, {}, kLinear},
        {"same size, tinted and off the target", {10, 200, 30, 255}, 2, 3, 12, 10, {40, -4, 12, 10}, {}, kPoint},
        {"same size, clipped", {100, 100, 100, 100}, 0, 0, 16, 16, {20, 20, 16, 16}, {24, 18, 6, 9}, kLinear},
    };
    const std::vector<std::uint8_t> source = Mottled(16, 16, 7);
    for (const Copy& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = rendertest::Offscreen(kSide, kSide);
        ASSERT_NE(r, nullptr);
        auto tex = Texture::Create(16, 16, source, "source");
        ASSERT_TRUE(tex.ok()) << tex.error();
        tex.value()->SetFilter(c.filter);
        // The table's bytes become fractions, 13 giving about 0.051, and the renderer has to
        // arrive at the same modulation as SDL does from the byte itself.
        const Color tint(c.tint.r / 255.0f, c.tint.g / 255.0f, c.tint.b / 255.0f, c.tint.a / 255.0f);
        // Texels become fractions of the 16-texel side: the part at 4,2 of 8 x 11 runs from
        // 0.25,0.125 to 0.75,0.8125.
        const float u0 = c.srcX / 16.0f;
        const float v0 = c.srcY / 16.0f;
        const float u1 = (c.srcX + c.srcW) / 16.0f;
        const float v1 = (c.srcY + c.srcH) / 16.0f;
        const float x0 = static_cast<float>(c.dst.x);
        const float y0 = static_cast<float>(c.dst.y);
        const float x1 = static_cast<float>(c.dst.x + c.dst.w);
        const float y1 = static_cast<float>(c.dst.y + c.dst.h);
        // Corners run from the top left through top right and bottom right to bottom left. The
        // indices passed to DrawMesh make two triangles of them that share the diagonal from
        // corner 0 to corner 2.
        const std::vector<engine::Vertex> quad = {
            {{x0, y0}, tint, {u0, v0}}, {{x1, y0}, tint, {u1, v0}}, {{x1, y1}, tint, {u1, v1}}, {{x0, y1}, tint, {u0, v1}}};
        // A target of every kind of alpha too: a mottled picture drawn over a clear frame.
        auto under = Texture::Create(kSide, kSide, Mottled(kSide, kSide, 99), "under");
        ASSERT_TRUE(under.ok()) << under.error();
        // Two frames: the second draws with the scaled copy kept from the first.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "first draw" : "drawn again");
            r->BeginFrame(Color(0, 0, 0, 0));
            r->DrawTexture(*under.value(), {0, 0, kSide, kSide}, {0, 0, kSide, kSide});
            // Read before the clip and the copy, so the reference starts from exactly the frame
            // that the renderer blends over.
            auto below = r->ReadPixels();
            ASSERT_TRUE(below.ok()) << below.error();
            if (c.clip.w > 0) {
                r->PushClip({static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                             static_cast<float>(c.clip.h)});
            }
            r->DrawMesh(tex.value().get(), quad, {0, 1, 2, 2, 3, 0});
            auto after = r->ReadPixels();
            ASSERT_TRUE(after.ok()) << after.error();
            // An expectation and not an assertion, so after a mismatch the clip is still popped,
            // the frame ended and the second pass run.
            EXPECT_EQ(FirstDifference(after.value()->pixels(), ThroughSdl(below.value()->pixels(), source, c)), "");
            if (c.clip.w > 0) {
                r->PopClip();
            }
            r->EndFrame();
        }
    }
}

}  // namespace
