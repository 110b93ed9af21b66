// SDL_mixer on SDL's dummy sound driver: real mixing and timing, no sound card needed.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/MixerAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::MixerAudioBackend;

// A constant level at 22050 Hz; Clip(0.05f) is 1102 samples, the fraction being cut off.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    return AudioClip::FromSamples(
               "tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050), 1000), 22050, 1)
        .value();
}

// Each test gets a back end of its own. If the open fails the test is skipped and its body does
// not run, so the bodies can use the pointer without a check.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver name is needed just for the open and is removed before the result is looked
        // at, so that a skip does not leave it behind for later tests.
        auto opened = MixerAudioBackend::Open();
        ::unsetenv("SDL_AUDIODRIVER");
        if (!opened.ok()) {
            GTEST_SKIP() << opened.error();
        }
        backend = std::move(opened).value();
    }
    // Waits (real time) until the voice stops playing, at most `limit` seconds.
    bool EndsWithin(engine::VoiceId v, double limit) {
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
            // The mixer plays in real time, so the sleep is what lets the sound advance, while
            // this call gives the back end its regular turn. The state is read after it.
            backend->Tick(0.01f);
            if (!backend->IsPlaying(v)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerAudioBackendTest, PlayPauseResumeStop) {
    auto v = backend->Play(Clip(5), 0.5f, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->IsPlaying(v));
    EXPECT_FALSE(backend->silent());
    backend->Pause(v);
    EXPECT_TRUE(backend->IsPaused(v));
    EXPECT_FALSE(backend->IsPlaying(v));
    backend->Resume(v);
    EXPECT_TRUE(backend->IsPlaying(v));
    EXPECT_EQ(backend->GetVolume(v), 0.5f);
    backend->Stop(v);
    EXPECT_FALSE(backend->IsPlaying(v));
    // A stopped voice is finished for good, unlike a paused one, so resuming it must do nothing.
    backend->Resume(v);
    EXPECT_FALSE(backend->IsPlaying(v));
}

TEST_F(MixerAudioBackendTest, ShortClipEndsAndLoopingOneDoesNot) {
    auto once = backend->Play(Clip(0.05f), 1.0f, false);
    auto loop = backend->Play(Clip(0.05f), 1.0f, false);
    backend->SetLoop(loop, true);  // right after Play, as the game's music does
    // Both clips are equally long, so by the time this one has ended the other would have ended
    // too if its loop flag had come too late.
    EXPECT_TRUE(EndsWithin(once, 2.0));
    EXPECT_TRUE(backend->IsPlaying(loop));
    backend->SetLoop(loop, false);
    EXPECT_TRUE(EndsWithin(loop, 2.0));
}

TEST_F(MixerAudioBackendTest, LoopingAgainCancelsTheEndOfThePass) {
    auto v = backend->Play(Clip(0.05f), 1.0f, true);
    backend->SetLoop(v, false);
    backend->SetLoop(v, true);
    // Turning the loop off lets the current pass be the last, and turning it on again must undo
    // that. The 0.3 s watched are about six passes of the 0.05 s clip, so a voice still due to end
    // would be caught.
    EXPECT_FALSE(EndsWithin(v, 0.3));
    backend->Stop(v);
}

// A voice whose channel went to another voice is over; the other voice is not disturbed.
TEST_F(MixerAudioBackendTest, ReusedChannelsBelongToTheirNewVoice) {
    auto first = backend->Play(Clip(0.03f), 1.0f, false);
    ASSERT_TRUE(EndsWithin(first, 2.0));
    auto second = backend->Play(Clip(5), 1.0f, false);
    // The id is stale by now. If it were mapped to a channel without checking who holds that
    // channel, these calls would stop or pause the second voice.
    backend->Stop(first);
    backend->Pause(first);
    EXPECT_TRUE(backend->IsPlaying(second));
    EXPECT_FALSE(backend->IsPlaying(first));
}

}  // namespace
