#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

std::string Wav(int rate, int channels, int bits, const std::vector<std::uint8_t>& data, int formatTag = 1,
                std::string chunkBeforeFormat = "") {
    std::string out = "RIFF";
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    u32(static_cast<std::uint32_t>(36 + chunkBeforeFormat.size() + data.size()));
    out += "WAVE" + chunkBeforeFormat + "fmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(formatTag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    out += "data";
    u32(static_cast<std::uint32_t>(data.size()));
    out.append(data.begin(), data.end());
    return out;
}

TEST(AudioClipTest, WavLengthFollowsFramesAndRate) {
    struct Case {
        int rate, channels, bits, bytes;
        float seconds;
    } cases[] = {{8000, 1, 16, 16000, 1.0f}, {8000, 2, 16, 16000, 0.5f}, {11025, 1, 8, 5512, 0.5f}};
    for (const auto& c : cases) {
        auto clip = AudioClip::DecodeWav(
            "w", Wav(c.rate, c.channels, c.bits, std::vector<std::uint8_t>(c.bytes, 128)));
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_NEAR(clip.value()->length(), c.seconds, 1e-3) << c.rate << "/" << c.channels << "/" << c.bits;
        EXPECT_EQ(clip.value()->channels(), c.channels);
        EXPECT_EQ(clip.value()->frequency(), c.rate);
    }
}

std::vector<std::uint8_t> Bytes32(std::initializer_list<std::uint32_t> values) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : values) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    return out;
}

std::uint32_t FloatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Plain PCM and float files keep their data until the samples are first asked for; what comes out
// then is the 16-bit conversion, and the length was right before it.
TEST(AudioClipTest, PlainWavSamplesConvertOnFirstUse) {
    const std::string oddChunk = std::string("LIST\x03\0\0\0", 8) + "abc" + '\0';  // odd size, padded
    struct Case {
        const char* what;
        std::string wav;
        int channels;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"8-bit stereo", Wav(8000, 2, 8, {0, 128, 255, 64}), 2, {-32768, 0, 32512, -16384}},
        {"16-bit mono, half a frame over", Wav(8000, 1, 16, {0xE8, 0x03, 0x30, 0xF8, 0x7F}), 1, {1000, -2000}},
        {"32-bit mono", Wav(8000, 1, 32, Bytes32({0x7FFF0000u, 0x80000000u})), 1, {32767, -32768}},
        {"float stereo", Wav(8000, 2, 32, Bytes32({FloatBits(0.5f), FloatBits(-1.0f)}), 3), 2, {16383, -32767}},
        {"a chunk before the format", Wav(8000, 1, 16, {0x01, 0x00}, 1, oddChunk), 1, {1}},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::DecodeWav("w", c.wav);
        ASSERT_TRUE(clip.ok()) << c.what << ": " << clip.error();
        const AudioClip& made = *clip.value();
        EXPECT_EQ(made.channels(), c.channels) << c.what;
        EXPECT_EQ(made.frames(), static_cast<std::int64_t>(c.samples.size()) / c.channels) << c.what;
        ASSERT_EQ(made.samples().size(), c.samples.size()) << c.what;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_NEAR(made.samples()[i], c.samples[i], 1) << c.what << " sample " << i;
        }
    }
}

TEST(AudioClipTest, BadInputIsAnError) {
    EXPECT_FALSE(AudioClip::DecodeWav("junk", "RIFF....WAVE nonsense").ok());
    EXPECT_FALSE(AudioClip::DecodeWav("empty", "").ok());
    // A data chunk that claims more than the file holds is not taken as plain: the full reader
    // decides, and the length never counts bytes that are not there.
    std::string cut = Wav(8000, 1, 16, std::vector<std::uint8_t>(100, 0));
    cut.resize(cut.size() - 50);
    if (auto clip = AudioClip::DecodeWav("cut", cut); clip.ok()) {
        EXPECT_LE(clip.value()->frames(), 25);
        EXPECT_EQ(clip.value()->samples().size(), static_cast<std::size_t>(clip.value()->frames()));
    }
    EXPECT_FALSE(AudioClip::FromSamples("x", {1, 2, 3}, 1000, 2).ok());
    EXPECT_FALSE(AudioClip::FromSamples("x", {}, 0, 1).ok());
    EXPECT_FALSE(AudioClip::FromSamples("x", {}, 1000, 3).ok());
}

// `frames` silent MPEG-2.5 layer III frames, mono, 8 kHz, 8 kbit/s: 72 bytes for 576 samples,
// the most sound per byte an MP3 gives.
std::string SilentLowRateMp3(int frames) {
    std::string frame(72, '\0');
    frame[0] = static_cast<char>(0xff);
    frame[1] = static_cast<char>(0xe3);
    frame[2] = static_cast<char>(0x18);
    frame[3] = static_cast<char>(0xc0);
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += frame;
    }
    return out;
}

// A few bytes can claim any length: what decodes to more than the limit (600 seconds unless set)
// is refused, whatever the path through the decoders.
TEST(AudioClipTest, SoundsOverTheLengthLimitAreRefused) {
    ASSERT_EQ(AudioClip::maxSeconds(), 600);
    const struct {
        const char* what;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"plain WAV, 600 s at 1 Hz", Wav(1, 1, 8, std::vector<std::uint8_t>(600, 128)), false},
        {"plain WAV, 601 s at 1 Hz", Wav(1, 1, 8, std::vector<std::uint8_t>(601, 128)), true},
        {"24-bit WAV, 601 s at 1 Hz", Wav(1, 1, 24, std::vector<std::uint8_t>(3 * 601, 0)), true},
        {"MP3, 590 s", SilentLowRateMp3(590 * 8000 / 576), false},
        {"MP3, 610 s", SilentLowRateMp3(610 * 8000 / 576), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = engine::AudioClipFromBytes("long.mp3", c.bytes);
        ASSERT_EQ(clip.ok(), !c.refused) << clip.error();
        if (c.refused) {
            EXPECT_NE(clip.error().find("'long'"), std::string::npos) << clip.error();
            EXPECT_NE(clip.error().find("600 seconds"), std::string::npos) << clip.error();
        }
    }
    AudioClip::SetMaxSeconds(2);
    EXPECT_FALSE(engine::AudioClipFromBytes("a.mp3", SilentLowRateMp3(3 * 8000 / 576)).ok());
    EXPECT_TRUE(engine::AudioClipFromBytes("a.mp3", SilentLowRateMp3(8000 / 576)).ok());
    EXPECT_FALSE(engine::AudioClipFromBytes("a.wav", Wav(8000, 1, 16, std::vector<std::uint8_t>(2 * 8000 * 3))).ok());
    AudioClip::SetMaxSeconds(AudioClip::kDefaultMaxSeconds);
}

// Files with no sample at all make empty clips or errors, never a copy from an empty buffer (the
// sanitizer build tells).
TEST(AudioClipTest, WavWithoutSamplesMakesAnEmptyClip) {
    const std::string fact = std::string("fact\x04\0\0\0", 8) + std::string(4, '\0');
    const struct {
        const char* what;
        std::string wav;
    } cases[] = {
        {"16-bit", Wav(8000, 1, 16, {})},
        {"8-bit", Wav(8000, 2, 8, {})},
        {"float with a fact chunk", Wav(8000, 1, 32, {}, 3, fact)},
        {"24-bit", Wav(8000, 1, 24, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto clip = AudioClip::DecodeWav("empty", c.wav); clip.ok()) {
            EXPECT_EQ(clip.value()->frames(), 0);
            EXPECT_TRUE(clip.value()->samples().empty());
        }
    }
}

// A last chunk claiming more than the file holds reads as the whole frames it holds, the same as
// one claiming just those bytes (and without reserving what it claims).
TEST(AudioClipTest, WavClaimingMoreDataThanItHoldsReadsWhatItHolds) {
    const std::string honest = Wav(8000, 1, 24, std::vector<std::uint8_t>(31, 1));
    std::string lying = honest;
    lying.replace(lying.size() - 35, 4, "\xf0\xff\xff\x7f");  // the data chunk's size field
    const std::string headless = lying.substr(8);  // no RIFF header: SDL starts at "WAVE"
    for (const std::string& wav : {honest, lying, headless}) {
        auto clip = AudioClip::DecodeWav("claims", wav);
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_EQ(clip.value()->frames(), 10);
    }
}

// Every clip name the game asks for, loaded from the game's assets.
TEST(GameSoundsTest, EverySoundEffectLoads) {
    const char* names[] = {"Heaven",          "BGM",          "CorrectOperation",  "Slap",
                           "OperationFailed", "Kiss",         "UniversalBtnClick", "Hell",
                           "Applaud",         "SuccessSound", "FaildSound",        "DragSound"};
    for (const char* n : names) {
        auto clip = engine::LoadAudioClip(TEST_ASSETS_DIR, std::string("Sounds/") + n);
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_EQ(clip.value()->name(), n);
        EXPECT_EQ(clip.value()->frequency(), 22050);
        EXPECT_EQ(clip.value()->channels(), 1);
        EXPECT_GT(clip.value()->length(), 0.03f) << n;
    }
    auto bgm = engine::LoadAudioClip(TEST_ASSETS_DIR, "Sounds/BGM");
    ASSERT_TRUE(bgm.ok());
    EXPECT_GE(bgm.value()->length(), 10.0f);
    EXPECT_LE(bgm.value()->length(), 20.0f);
    EXPECT_FALSE(engine::LoadAudioClip(TEST_ASSETS_DIR, "Sounds/Missing").ok());
    EXPECT_FALSE(engine::LoadAudioClip(TEST_ASSETS_DIR, "../assets/Sounds/BGM").ok());
}

}  // namespace
