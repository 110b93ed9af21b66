#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color32;
using engine::Png;
using engine::Texture;

std::string Fixture(const std::string& name) {
    return engine::Files::ReadAll(std::string(TEST_SOURCE_DIR) + "/fixtures/" + name).value();
}

std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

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

// Pictures that take the packers' different ways: rows like the one above, rows the left
// neighbour predicts, noise that packs to more than a screen does, colours under alpha 0, and
// sizes whose rows are shorter than, or no multiple of, the filters' blocks.
struct Picture {
    const char* name;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

std::vector<Picture> Pictures() {
    auto make = [](const char* name, int w, int h, auto pixel) {
        Picture p{name, w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color32 c = pixel(x, y);
                p.rgba.insert(p.rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        return p;
    };
    std::mt19937 random(11);
    auto noise = [&random](int, int) {
        const auto v = static_cast<std::uint32_t>(random());
        return Color32{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    };
    std::vector<std::uint8_t> stripe(300);
    for (auto& b : stripe) {
        b = static_cast<std::uint8_t>(random());
    }
    std::vector<Picture> pictures;
    pictures.push_back({"gradient", 37, 19, Gradient(37, 19)});
    pictures.push_back(make("flat", 64, 40, [](int, int) { return Color32{30, 36, 66, 255}; }));
    pictures.push_back(make("noise", 300, 200, noise));
    pictures.push_back(make("transparent", 33, 17, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 9), 77, 0};
    }));
    pictures.push_back(make("1x1", 1, 1, [](int, int) { return Color32{1, 2, 3, 4}; }));
    pictures.push_back(make("1 wide", 1, 7, [](int, int y) {
        return Color32{static_cast<std::uint8_t>(y * 40), 0, 255, static_cast<std::uint8_t>(255 - y)};
    }));
    pictures.push_back(make("odd width 17", 17, 9, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x + y), 9, 200};
    }));
    // Across, each pixel the one to its left and a step: the left neighbour predicts it.
    pictures.push_back(make("ramp across", 257, 3, [](int x, int y) {
        return Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(2 * x + y), 128, 255};
    }));
    // Noisy across, a small step down: the row above predicts it, the left neighbour cannot.
    pictures.push_back(make("stripes", 300, 6, [&stripe](int x, int y) {
        const auto v = static_cast<std::uint8_t>(stripe[static_cast<std::size_t>(x)] + y);
        return Color32{v, static_cast<std::uint8_t>(v ^ 0x5A), static_cast<std::uint8_t>(255 - v), 255};
    }));
    // A screen's kind: a flat top, a noisy band, and antialiased edges of translucent pixels.
    pictures.push_back(make("screen", 120, 90, [&noise](int x, int y) {
        if (y < 40) {
            return Color32{30, 36, 66, 255};
        }
        if (y < 60) {
            Color32 c = noise(x, y);
            c.a = 255;
            return c;
        }
        return Color32{static_cast<std::uint8_t>(x * 2), 200, 90, static_cast<std::uint8_t>(x % 3 == 0 ? 253 : 255)};
    }));
    // The fast packing's bands: heights below their number, heights they split unevenly, and
    // pictures large enough to be packed on several threads (the noise above, and a tall screen).
    pictures.push_back({"2 rows", 9, 2, Gradient(9, 2)});
    pictures.push_back({"3 rows", 5, 3, Gradient(5, 3)});
    pictures.push_back({"7 rows", 11, 7, Gradient(11, 7)});
    pictures.push_back(make("tall screen, 411 rows", 160, 411, [&noise](int x, int y) {
        if (y < 100 || y > 300) {
            return Color32{30, 36, 66, static_cast<std::uint8_t>(y > 350 && x % 5 == 0 ? 200 : 255)};
        }
        Color32 c = noise(x, y);
        return y < 200 ? Color32{c.r, c.g, c.b, 255} : Color32{static_cast<std::uint8_t>(x + y), c.g, 90, 255};
    }));
    return pictures;
}

// The data chunks of a PNG joined, after each chunk's CRC is checked; a failure otherwise.
::testing::AssertionResult JoinedData(const std::string& png, std::string& data) {
    std::size_t at = 8;
    auto u32 = [&png](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[i])) << 24 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[i + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[i + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[i + 3]));
    };
    while (at + 12 <= png.size()) {
        const std::uint32_t length = u32(at);
        if (at + 12 + length > png.size()) {
            return ::testing::AssertionFailure() << "a chunk at " << at << " runs past the end";
        }
        const std::string type = png.substr(at + 4, 4);
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        if (crc != u32(at + 8 + length)) {
            return ::testing::AssertionFailure() << "the " << type << " chunk at " << at << " has a wrong CRC";
        }
        if (type == "IDAT") {
            data += png.substr(at + 8, length);
        }
        at += 12 + length;
        if (type == "IEND") {
            return at == png.size() ? ::testing::AssertionSuccess()
                                    : ::testing::AssertionFailure() << "bytes follow the end chunk";
        }
    }
    return ::testing::AssertionFailure() << "no end chunk";
}

// Inflates a whole zlib stream, its Adler-32 checked, expecting `size` bytes and nothing after.
::testing::AssertionResult Inflates(const std::string& stream, std::size_t size) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return ::testing::AssertionFailure() << "inflateInit failed";
    }
    std::vector<Bytef> out(size + 1);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    const uInt left = z.avail_in;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        return ::testing::AssertionFailure() << "inflate gave " << rc << " after " << produced << " bytes";
    }
    if (produced != size || left != 0) {
        return ::testing::AssertionFailure() << produced << " bytes of " << size << ", " << left << " left over";
    }
    return ::testing::AssertionSuccess();
}

// Either packing gives a file of the same pixels, and the same bytes for the same pixels.
TEST(PngTest, EncodedImageDecodesToTheSamePixels) {
    for (const Picture& picture : Pictures()) {
        for (Png::Packing packing : {Png::Packing::Smallest, Png::Packing::Fast}) {
            SCOPED_TRACE(std::string(picture.name) + (packing == Png::Packing::Fast ? ", fast" : ", smallest"));
            auto bytes = Png::Encode(picture.width, picture.height, picture.rgba, packing);
            ASSERT_TRUE(bytes.ok()) << bytes.error();
            auto back = Png::Decode(bytes.value(), Texture::kMaxSide);
            ASSERT_TRUE(back.ok()) << back.error();
            EXPECT_EQ(back.value().width, picture.width);
            EXPECT_EQ(back.value().height, picture.height);
            EXPECT_EQ(back.value().rgba, picture.rgba);
            EXPECT_EQ(Png::Encode(picture.width, picture.height, picture.rgba, packing).value(), bytes.value());
        }
    }
}

// The fast packing's bands, packed apart (on several threads for the larger pictures), make one
// zlib stream in chunks with right CRCs: zlib's own inflate takes it whole, Adler-32 checked, to
// the filtered rows' size; a changed check value is refused, so the check is really made.
TEST(PngTest, FastFileIsOneCheckedZlibStream) {
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        auto bytes = Png::Encode(picture.width, picture.height, picture.rgba, Png::Packing::Fast);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        std::string stream;
        ASSERT_TRUE(JoinedData(bytes.value(), stream));
        const std::size_t filtered = (static_cast<std::size_t>(picture.width) * 4 + 1) * picture.height;
        EXPECT_TRUE(Inflates(stream, filtered));
        ASSERT_GE(stream.size(), 6u);
        stream.back() = static_cast<char>(stream.back() ^ 1);
        EXPECT_FALSE(Inflates(stream, filtered));
    }
}

// Rows read where they lie, blue first and with bytes between the rows (as a render target keeps
// them), give the file of the same picture handed over as RGBA.
TEST(PngTest, RowsInEitherOrderAndAnyPitchGiveTheSameFile) {
    constexpr std::size_t kPadding = 12;
    for (const Picture& picture : Pictures()) {
        const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
        const std::size_t pitch = rowBytes + kPadding;
        std::vector<std::uint8_t> bgra(pitch * static_cast<std::size_t>(picture.height), 0xEE);
        for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
            for (std::size_t i = 0; i < rowBytes; i += 4) {
                const std::uint8_t* from = picture.rgba.data() + y * rowBytes + i;
                std::uint8_t* to = bgra.data() + y * pitch + i;
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
        const Png::Rows rows{bgra.data(), picture.width, picture.height, pitch, Png::ChannelOrder::Bgra};
        for (Png::Packing packing : {Png::Packing::Smallest, Png::Packing::Fast}) {
            SCOPED_TRACE(std::string(picture.name) + (packing == Png::Packing::Fast ? ", fast" : ", smallest"));
            auto fromRows = Png::Encode(rows, packing);
            ASSERT_TRUE(fromRows.ok()) << fromRows.error();
            EXPECT_EQ(fromRows.value(), Png::Encode(picture.width, picture.height, picture.rgba, packing).value());
        }
    }
}

// The fixtures hold one 3 x 2 picture in each PNG layout (written by a plain chunk writer); every
// one decodes to the same 8-bit RGBA that its layout can hold.
TEST(PngTest, EveryLayoutDecodesToRgba) {
    using Px = std::vector<std::uint8_t>;
    const Px rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 128, 128, 128, 255};
    Px opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    const Px grey = {0, 0, 0, 255, 50, 50, 50, 255, 100, 100, 100, 255, 150, 150, 150, 255, 200, 200, 200, 255, 255, 255, 255, 255};
    Px greyAlpha = grey;
    const std::uint8_t alpha[] = {255, 128, 0, 10, 255, 200};
    for (std::size_t i = 0; i < 6; ++i) {
        greyAlpha[i * 4 + 3] = alpha[i];
    }
    const Px bits = {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const struct {
        const char* file;
        const Px& pixels;
    } cases[] = {{"rgba8.png", rgba},          {"rgba8-interlaced.png", rgba}, {"rgba16.png", rgba},
                 {"palette8-trns.png", rgba}, {"rgb8.png", opaque},           {"grey8.png", grey},
                 {"grey-alpha8.png", greyAlpha}, {"grey1.png", bits}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto image = Png::Decode(Fixture(c.file), Texture::kMaxSide);
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(image.value().width, 3);
        EXPECT_EQ(image.value().height, 2);
        EXPECT_EQ(image.value().rgba, c.pixels);
    }
    EXPECT_FALSE(Png::Decode(Fixture("rgba8.png"), 2).ok());  // 3 wide: over that limit
}

// A decode in steps hands out the rows of a whole decode, in either byte order, whatever the
// layout (an interlaced one too) and however the steps fall: a step above the rows read, a
// step past the bottom and a repeated step read nothing more.
TEST(PngRowReaderTest, StepsGiveTheRowsOfAWholeDecode) {
    const auto noise = rendertest::Noise(21, 40);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> steps;
    } cases[] = {
        {"rgba8.png", Fixture("rgba8.png"), {1, 2}},
        {"rgba8-interlaced.png", Fixture("rgba8-interlaced.png"), {1, 1, 2}},
        {"palette8-trns.png", Fixture("palette8-trns.png"), {2}},
        {"grey1.png", Fixture("grey1.png"), {0, 1, 5}},
        {"noise 21 x 40", Png::Encode(21, 40, noise).value(), {3, 3, 17, 2, 39, 40, 60}},
    };
    for (const auto& c : cases) {
        for (Png::ChannelOrder order : {Png::ChannelOrder::Rgba, Png::ChannelOrder::Bgra}) {
            SCOPED_TRACE(std::string(c.name) + (order == Png::ChannelOrder::Bgra ? ", bgra" : ", rgba"));
            auto whole = Png::Decode(c.bytes, Texture::kMaxSide);
            ASSERT_TRUE(whole.ok()) << whole.error();
            const int w = whole.value().width;
            const int h = whole.value().height;
            const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
            const std::size_t pitch = rowBytes + 12;  // padded rows, as a locked texture has
            std::vector<std::uint8_t> expected(pitch * static_cast<std::size_t>(h), 0xAB);
            for (int y = 0; y < h; ++y) {
                for (std::size_t i = 0; i < rowBytes; i += 4) {
                    const std::uint8_t* p = whole.value().rgba.data() + rowBytes * static_cast<std::size_t>(y) + i;
                    std::uint8_t* q = expected.data() + pitch * static_cast<std::size_t>(y) + i;
                    const bool bgra = order == Png::ChannelOrder::Bgra;
                    q[0] = bgra ? p[2] : p[0];
                    q[1] = p[1];
                    q[2] = bgra ? p[0] : p[2];
                    q[3] = p[3];
                }
            }
            Png::RowReader reader(std::make_shared<const std::string>(c.bytes), Texture::kMaxSide, order, w, h);
            std::vector<std::uint8_t> out(pitch * static_cast<std::size_t>(h), 0xAB);
            for (int end : c.steps) {
                const int first = reader.rowsRead();
                ASSERT_TRUE(reader.ReadRows(end, out.data() + pitch * static_cast<std::size_t>(first), pitch).ok());
                EXPECT_EQ(reader.rowsRead(), std::clamp(end, first, h)) << "step to " << end;
                // Nothing below the rows read is touched.
                EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(pitch) * reader.rowsRead(), out.end(),
                                        [](std::uint8_t b) { return b == 0xAB; }));
            }
            EXPECT_EQ(out, expected);
        }
    }
}

// A PNG whose data breaks off part way down gives its rows above the break, then one error that
// every later step repeats at once; the rows below are left as they were. So do a reader of the
// wrong size and one of bytes that are no PNG.
TEST(PngRowReaderTest, ABreakStopsTheReaderWithOneErrorAndKeepsTheRowsAbove) {
    const int w = 64;
    const int h = 256;
    const auto noise = rendertest::Noise(w, h);
    const std::string bytes = Png::Encode(w, h, noise).value();
    const std::size_t pitch = static_cast<std::size_t>(w) * 4;
    Png::RowReader reader(std::make_shared<const std::string>(bytes.substr(0, bytes.size() / 2)), Texture::kMaxSide,
                          Png::ChannelOrder::Rgba, w, h);
    std::vector<std::uint8_t> out(pitch * h, 0xAB);
    ASSERT_TRUE(reader.ReadRows(32, out.data(), pitch).ok());
    const auto failed = reader.ReadRows(h, out.data() + pitch * 32, pitch);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("ends"), std::string::npos) << failed.error();
    const int good = reader.rowsRead();
    EXPECT_GE(good, 32);
    EXPECT_LT(good, h / 2 + 1);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(pitch) * good, noise.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(pitch) * good, out.end(),
                            [](std::uint8_t b) { return b == 0xAB; }));
    const auto again = reader.ReadRows(h, out.data() + pitch * good, pitch);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), failed.error());
    EXPECT_EQ(reader.rowsRead(), good);

    const struct {
        const char* name;
        std::string bytes;
        int w, h;
    } refused[] = {{"another size", bytes, w, h - 1}, {"not a png", "not a png at all", w, h}, {"no bytes", "", w, h}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Png::RowReader bad(std::make_shared<const std::string>(c.bytes), Texture::kMaxSide, Png::ChannelOrder::Rgba,
                           c.w, c.h);
        std::vector<std::uint8_t> rows(pitch * h, 0xAB);
        EXPECT_FALSE(bad.ReadRows(1, rows.data(), pitch).ok());
        EXPECT_EQ(bad.rowsRead(), 0);
        EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](std::uint8_t b) { return b == 0xAB; }));
    }
}

TEST(PngTest, WrongSizesAreErrors) {
    EXPECT_FALSE(Png::Encode(0, 5, {}).ok());
    EXPECT_FALSE(Png::Encode(2, 2, std::vector<std::uint8_t>(15)).ok());
    const std::vector<std::uint8_t> px(64, 7);
    const struct {
        const char* what;
        Png::Rows rows;
    } cases[] = {
        {"no pixels", {nullptr, 2, 2, 8, Png::ChannelOrder::Rgba}},
        {"rows closer than a row", {px.data(), 2, 2, 7, Png::ChannelOrder::Bgra}},
        {"no width", {px.data(), 0, 2, 8, Png::ChannelOrder::Rgba}},
        {"negative height", {px.data(), 2, -1, 8, Png::ChannelOrder::Rgba}},
        {"wider than a row can count", {px.data(), 0x7FFFFFFF, 1, 8, Png::ChannelOrder::Rgba}},
    };
    for (const auto& c : cases) {
        for (Png::Packing packing : {Png::Packing::Smallest, Png::Packing::Fast}) {
            auto bytes = Png::Encode(c.rows, packing);
            ASSERT_FALSE(bytes.ok()) << c.what;
            EXPECT_FALSE(bytes.error().empty()) << c.what;
        }
    }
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

TEST(TextureTest, FilledHoldsItsColourInEveryPixel) {
    for (const Color32 c : {Color32{}, Color32{255, 255, 255, 255}, Color32{7, 7, 7, 7}, Color32{255, 0, 0, 255},
                            Color32{1, 2, 3, 4}}) {
        const auto tex = Texture::Filled(3, 2, c);
        ASSERT_EQ(tex->pixels().size(), 3u * 2u * 4u);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(tex->GetPixel(x, y), c) << "at " << x << "," << y;
            }
        }
    }
}

TEST(TextureTest, GarbageIsNotAnImage) {
    auto t = Texture::Decode("not a png at all", "junk");
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().find("junk"), std::string::npos);
}

// The game ships PNG only; pictures of other formats, which a general image library would decode
// at whatever size they claim, are refused unread, and a sprite of one is logged by name and
// never made.
TEST(TextureTest, OnlyPngIsDecoded) {
    engine::RegisterRenderLoaders();
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) {
            errors.emplace_back(text);
        }
    });
    for (const char* file : {"not-png-1x1.gif", "not-png-1x1.bmp"}) {
        SCOPED_TRACE(file);
        const std::string bytes = Fixture(file);
        auto decoded = Texture::Decode(bytes, "sprites/iconsettings.png");
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find("sprites/iconsettings.png"), std::string::npos) << decoded.error();
        EXPECT_FALSE(Texture::DecodeWhenNeeded(bytes, "sprites/iconsettings.png").ok());
        errors.clear();
        EXPECT_FALSE(engine::Resources::LoadFromBytes<engine::Sprite>("sprites/iconsettings.png", bytes));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("sprites/iconsettings.png"), std::string::npos) << errors[0];
    }
    engine::Log::RemoveHook(hook);
}

// Cut or lying PNGs: each decode ends with an error at once, a deferred texture of one gives
// transparent pixels of its header's size. The first is 48 bytes whose tIME chunk claims 0x2e000007
// bytes; a reader that ignores its short reads has the decoder skip through them for ever.
TEST(TextureTest, TruncatedOrLyingPngEndsItsDecodeWithAnError) {
    const std::string real = Png::Encode(64, 64, Gradient(64, 64)).value();
    std::string lyingIdat = real;
    lyingIdat.replace(33, 4, "\x7f\xff\xff\xf0");  // the IDAT length, after signature and IHDR
    const std::vector<std::string> cases = {
        FromHex("89504e470d0a1a0a0000000d49484452000000030000000208060000009d74661a2e00000774494d4507eb0104001b3a"),
        real.substr(0, 33), real.substr(0, 45), real.substr(0, real.size() / 2), real.substr(0, real.size() - 14),
        lyingIdat};
    // A hang must not take the test run with it: the decodes run on their own thread.
    auto outcomes = std::make_shared<std::vector<std::string>>();
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread([cases, outcomes, done = std::move(done)]() mutable {
        for (const std::string& bytes : cases) {
            auto decoded = Texture::Decode(bytes, "lying.png");
            std::string outcome = decoded.ok() ? "decoded" : decoded.error();
            if (auto deferred = Texture::DecodeWhenNeeded(bytes, "lying.png"); deferred.ok()) {
                const Texture& t = *deferred.value();
                if (t.pixels() != std::vector<std::uint8_t>(static_cast<std::size_t>(t.width() * t.height()) * 4, 0)) {
                    outcome += "; the deferred texture has pixels";
                }
            }
            outcomes->push_back(outcome);
        }
        done.set_value();
    }).detach();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a decode hangs";
    ASSERT_EQ(outcomes->size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ((*outcomes)[i].find("cannot decode image 'lying.png'"), 0u) << "case " << i << ": " << (*outcomes)[i];
        EXPECT_EQ((*outcomes)[i].find("pixels"), std::string::npos) << "case " << i << ": " << (*outcomes)[i];
    }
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

// Pixels copied out for an upload, in either byte order and into rows with padding, are the
// image's whether the texture holds them or decodes them on the way; a deferred texture that
// decodes on the way keeps none.
TEST(TextureTest, CopiedPixelsAreTheImageInTheAskedOrder) {
    const auto px = Gradient(5, 3);
    const std::string bytes = Png::Encode(5, 3, px).value();
    const std::size_t pitch = 5 * 4 + 8;
    auto expected = [&](Png::ChannelOrder order) {
        std::vector<std::uint8_t> out(pitch * 3, 0xAB);
        for (std::size_t y = 0; y < 3; ++y) {
            for (std::size_t x = 0; x < 5; ++x) {
                const std::uint8_t* p = px.data() + (y * 5 + x) * 4;
                std::uint8_t* q = out.data() + y * pitch + x * 4;
                const bool bgra = order == Png::ChannelOrder::Bgra;
                q[0] = bgra ? p[2] : p[0];
                q[1] = p[1];
                q[2] = bgra ? p[0] : p[2];
                q[3] = p[3];
            }
        }
        return out;
    };
    enum class Source { Deferred, DeferredRead, Own };
    const struct {
        const char* name;
        Source source;
        bool heldAfter;
    } cases[] = {{"deferred", Source::Deferred, false}, {"deferred, read before", Source::DeferredRead, true},
                 {"own pixels", Source::Own, true}};
    for (const auto& c : cases) {
        for (Png::ChannelOrder order : {Png::ChannelOrder::Rgba, Png::ChannelOrder::Bgra}) {
            SCOPED_TRACE(std::string(c.name) + (order == Png::ChannelOrder::Bgra ? ", bgra" : ", rgba"));
            auto tex = c.source == Source::Own ? Texture::Create(5, 3, px) : Texture::DecodeWhenNeeded(bytes, "t");
            ASSERT_TRUE(tex.ok()) << tex.error();
            if (c.source == Source::DeferredRead) {
                ASSERT_EQ(tex.value()->pixels(), px);
            }
            std::vector<std::uint8_t> out(pitch * 3, 0xAB);
            tex.value()->CopyPixelsTo(out.data(), pitch, order);
            EXPECT_EQ(out, expected(order));
            EXPECT_EQ(tex.value()->pixelsHeld(), c.heldAfter);
        }
    }
    // A body that does not decode copies out transparent pixels, as a read gives.
    auto bad = Texture::DecodeWhenNeeded(bytes.substr(0, 40), "broken");
    ASSERT_TRUE(bad.ok()) << bad.error();
    std::vector<std::uint8_t> out(5 * 4 * 3, 0xAB);
    bad.value()->CopyPixelsTo(out.data(), 5 * 4, Png::ChannelOrder::Bgra);
    EXPECT_EQ(out, std::vector<std::uint8_t>(5 * 4 * 3, 0));
    // A decode into a buffer of another size is refused.
    EXPECT_FALSE(Png::DecodeInto(bytes, Texture::kMaxSide, Png::ChannelOrder::Rgba, 4, 3, out.data(), 5 * 4).ok());
}

}  // namespace
