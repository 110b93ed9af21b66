#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace {

using engine::AudioClip;

std::string Wav(int rate, int channels, int bits, const std::vector<std::uint8_t>& data) {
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
    u32(static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(1);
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

TEST(AudioClipTest, BadInputIsAnError) {
    EXPECT_FALSE(AudioClip::DecodeWav("junk", "RIFF....WAVE nonsense").ok());
    EXPECT_FALSE(AudioClip::DecodeWav("empty", "").ok());
    EXPECT_FALSE(AudioClip::FromSamples("x", {1, 2, 3}, 1000, 2).ok());
    EXPECT_FALSE(AudioClip::FromSamples("x", {}, 0, 1).ok());
    EXPECT_FALSE(AudioClip::FromSamples("x", {}, 1000, 3).ok());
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
