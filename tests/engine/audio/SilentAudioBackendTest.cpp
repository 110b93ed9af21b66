/*
 * Drives an audio backend that makes no sound through the life of its voices. Each test starts
 * voices with Play, moves time on with Tick and reads the state back through the returned handles.
 * The clips are built in memory, so each expected position follows from the seconds ticked so far.
 */
#include <gtest/gtest.h>

#include "engine/audio/SilentAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::SilentAudioBackend;

// A clip of exactly `seconds` at 1000 Hz.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    // The sample count is seconds times the rate, so Clip(1.0f) holds 1000 samples and Clip(0.0f)
    // none.
    auto c = AudioClip::FromSamples("c", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)),
                                    1000, 1);
    EXPECT_TRUE(c.ok()) << c.error();
    return c.value();
}

TEST(SilentAudioBackendTest, ClipPlaysForItsLengthThenEnds) {
    SilentAudioBackend b;
    auto v = b.Play(Clip(1.0f), 0.5f, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_EQ(b.GetVolume(v), 0.5f);
    b.Tick(0.6f);
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_FLOAT_EQ(b.GetTime(v), 0.6f);
    b.Tick(0.39f);
    EXPECT_TRUE(b.IsPlaying(v));
    // 0.6 + 0.39 = 0.99 was still inside the clip; this step reaches 1.01, which ends the voice
    // and drops it from the count.
    b.Tick(0.02f);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_EQ(b.GetTime(v), 0.0f);
    EXPECT_EQ(b.voiceCount(), 0);
}

TEST(SilentAudioBackendTest, PausedVoiceKeepsItsPlaceUntilResumed) {
    SilentAudioBackend b;
    auto v = b.Play(Clip(1.0f), 1.0f, false);
    b.Tick(0.25f);
    b.Pause(v);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_TRUE(b.IsPaused(v));
    // Five seconds would run far past the one-second clip if paused time counted.
    b.Tick(5.0f);
    EXPECT_TRUE(b.IsPaused(v));
    EXPECT_FLOAT_EQ(b.GetTime(v), 0.25f);
    b.Resume(v);
    EXPECT_TRUE(b.IsPlaying(v));
    b.Tick(0.7f);
    EXPECT_TRUE(b.IsPlaying(v));
    b.Tick(0.1f);
    EXPECT_FALSE(b.IsPlaying(v));
}

TEST(SilentAudioBackendTest, LoopingVoiceWrapsAndStopsLoopingAtTheEndOfItsPass) {
    SilentAudioBackend b;
    auto v = b.Play(Clip(1.0f), 1.0f, true);
    // Two whole passes and half of a third, so the position wraps to 0.5.
    b.Tick(2.5f);
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_NEAR(b.GetTime(v), 0.5f, 1e-5);
    // Clearing the loop lets the current pass finish: 0.9 still plays, 1.1 does not.
    b.SetLoop(v, false);
    b.Tick(0.4f);
    EXPECT_TRUE(b.IsPlaying(v));
    b.Tick(0.2f);
    EXPECT_FALSE(b.IsPlaying(v));
}

TEST(SilentAudioBackendTest, StoppedOrEndedVoicesIgnoreFurtherCalls) {
    SilentAudioBackend b;
    auto v = b.Play(Clip(1.0f), 1.0f, false);
    auto w = b.Play(Clip(1.0f), 1.0f, false);
    EXPECT_NE(v, w);
    b.Stop(v);
    EXPECT_FALSE(b.IsPlaying(v));
    // None of these calls may revive the stopped voice or disturb w.
    b.Resume(v);
    b.SetVolume(v, 1.0f);
    b.SetLoop(v, true);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_FALSE(b.IsPaused(v));
    EXPECT_TRUE(b.IsPlaying(w));
    EXPECT_FALSE(b.IsPlaying(0));
    EXPECT_EQ(b.Play(nullptr, 1.0f, false), 0u);
    b.StopAll();
    EXPECT_FALSE(b.IsPlaying(w));
}

TEST(SilentAudioBackendTest, VolumesAreClamped) {
    SilentAudioBackend b;
    auto v = b.Play(Clip(1.0f), 3.0f, false);
    EXPECT_EQ(b.GetVolume(v), 1.0f);
    b.SetVolume(v, -1.0f);
    EXPECT_EQ(b.GetVolume(v), 0.0f);
    b.SetMasterVolume(1.5f);
    EXPECT_EQ(b.masterVolume(), 1.0f);
    b.SetMasterVolume(-0.5f);
    EXPECT_EQ(b.masterVolume(), 0.0f);
}

TEST(SilentAudioBackendTest, EmptyClipEndsAtTheFirstTickUnlessLooping) {
    SilentAudioBackend b;
    auto once = b.Play(Clip(0.0f), 1.0f, false);
    // A pass of length zero gives nothing to wrap by, yet the looping voice has to survive the
    // tick.
    auto loop = b.Play(Clip(0.0f), 1.0f, true);
    EXPECT_TRUE(b.IsPlaying(once));
    b.Tick(0.016f);
    EXPECT_FALSE(b.IsPlaying(once));
    EXPECT_TRUE(b.IsPlaying(loop));
}

}  // namespace
