#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Png;
using engine::Texture;

std::vector<std::uint8_t> Gradient(int w, int h) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px.insert(px.end(),
                      {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                       static_cast<std::uint8_t>((x * y) & 0xFF), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return px;
}

TEST(PngTest, EncodedImageDecodesToTheSamePixels) {
    const auto px = Gradient(37, 19);
    auto bytes = Png::Encode(37, 19, px);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto back = Texture::Decode(bytes.value(), "gradient");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value()->width(), 37);
    EXPECT_EQ(back.value()->height(), 19);
    EXPECT_EQ(back.value()->pixels(), px);
    EXPECT_EQ(Png::Encode(37, 19, px).value(), bytes.value());
}

TEST(PngTest, WrongSizesAreErrors) {
    EXPECT_FALSE(Png::Encode(0, 5, {}).ok());
    EXPECT_FALSE(Png::Encode(2, 2, std::vector<std::uint8_t>(15)).ok());
}

TEST(PngTest, FailedWriteLeavesTheOldFile) {
    rendertest::TempDir dir;
    const auto file = (dir.path() / "a.png").string();
    ASSERT_TRUE(Png::Write(file, 2, 2, std::vector<std::uint8_t>(16, 9)).ok());
    EXPECT_FALSE(Png::Write(file, 2, 2, std::vector<std::uint8_t>(3)).ok());
    auto back = Texture::LoadFile(file);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value()->pixels(), std::vector<std::uint8_t>(16, 9));
}

TEST(TextureTest, CreateChecksSizes) {
    EXPECT_FALSE(Texture::Create(2, 2, std::vector<std::uint8_t>(15)).ok());
    EXPECT_FALSE(Texture::Create(0, 2, {}).ok());
    auto t = Texture::Create(1, 1, {1, 2, 3, 4});
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.value()->GetPixel(0, 0), (engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(t.value()->GetPixel(1, 0), (engine::Color32{}));
}

TEST(TextureTest, GarbageIsNotAnImage) {
    auto t = Texture::Decode("not a png at all", "junk");
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("junk"), std::string::npos);
}

// A real PNG whose header is rewritten to claim another size: the claim is checked against the
// limit before anything is decoded, from memory and from a file alike.
TEST(TextureTest, PngClaimingMoreThanTheSizeLimitIsRefusedBeforeDecoding) {
    const auto real = Png::Encode(2, 2, std::vector<std::uint8_t>(16, 200));
    ASSERT_TRUE(real.ok()) << real.error();
    auto claiming = [&](std::uint32_t w, std::uint32_t h) {
        std::string bytes = real.value();
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
            bytes[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
        }
        return bytes;
    };
    rendertest::TempDir dir;
    struct Case {
        std::uint32_t w, h;
    };
    for (const Case c : {Case{60000, 60000}, Case{8193, 1}, Case{1, 8193}, Case{0xFFFFFFFF, 2}, Case{0, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string bytes = claiming(c.w, c.h);
        auto decoded = Texture::Decode(bytes, "huge.png");
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find("huge.png"), std::string::npos) << decoded.error();
        EXPECT_NE(decoded.error().find("8192"), std::string::npos) << decoded.error();
        const auto file = (dir.path() / "huge.png").string();
        ASSERT_TRUE(engine::Files::WriteAtomic(file, bytes).ok());
        auto loaded = Texture::LoadFile(file);
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find("8192"), std::string::npos) << loaded.error();
    }
    // A truncated header is an error too, and the real image still decodes.
    EXPECT_FALSE(Texture::Decode(real.value().substr(0, 20), "short.png").ok());
    EXPECT_TRUE(Texture::Decode(real.value(), "real.png").ok());
}

// A deferred texture knows its size from the header, decodes on first read, and once its
// pixels are dropped (a renderer holds them) decodes them again when read.
TEST(TextureTest, DeferredPngDecodesWhenReadAndAgainAfterDropping) {
    const auto px = Gradient(5, 3);
    const auto bytes = Png::Encode(5, 3, px);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto tex = Texture::DecodeWhenNeeded(bytes.value(), "lazy");
    ASSERT_TRUE(tex.ok()) << tex.error();
    const Texture& t = *tex.value();
    EXPECT_EQ(t.width(), 5);
    EXPECT_EQ(t.height(), 3);
    EXPECT_FALSE(t.pixelsHeld());
    EXPECT_EQ(t.pixels(), px);
    t.DropPixels();
    EXPECT_FALSE(t.pixelsHeld());
    EXPECT_EQ(t.GetPixel(4, 2), (engine::Color32{px[56], px[57], px[58], px[59]}));
    // Changed pixels are the texture's own: they are never dropped.
    tex.value()->SetPixel(0, 0, {1, 2, 3, 4});
    t.DropPixels();
    EXPECT_TRUE(t.pixelsHeld());
    EXPECT_EQ(t.GetPixel(0, 0), (engine::Color32{1, 2, 3, 4}));
    // A body that does not decode gives transparent pixels of the header's size.
    std::string broken = bytes.value().substr(0, 40);
    auto bad = Texture::DecodeWhenNeeded(broken, "broken");
    ASSERT_TRUE(bad.ok()) << bad.error();
    EXPECT_EQ(bad.value()->pixels(), std::vector<std::uint8_t>(5 * 3 * 4, 0));
    EXPECT_FALSE(Texture::DecodeWhenNeeded("not a png", "junk").ok());
}

}  // namespace
