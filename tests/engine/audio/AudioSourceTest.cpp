/*
 * Checks how audio sources behave on top of a silent back end whose clock moves with the frame
 * loop, so that playing time is exact and needs no sound card. The fixture installs a new back end
 * and attaches audio to the loop; a test then makes a source, activates its object, plays, and
 * steps frames to let time pass. The back end is global state, so the fixture shuts it down after
 * each test. The last test stands outside the fixture because it needs the back end to be opened
 * by default.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// At 1000 samples a second in one channel, a sample is a millisecond: Clip(0.5f) holds 500
// samples.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    return AudioClip::FromSamples("tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)),
                                  1000, 1)
        .value();
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto b = std::make_unique<engine::SilentAudioBackend>();
        // Kept because ownership moves to Audio on the next line; the pointer is good until the
        // back end is replaced or shut down.
        backend = b.get();
        engine::Audio::SetBackend(std::move(b));
        engine::Audio::AttachToFrameLoop();
    }
    ~AudioSourceTest() override { engine::Audio::Shutdown(); }

    // The object is made inactive before the source is added, so that the clip and the
    // play-on-awake flag are in place when the caller activates it. On an active object, awakening
    // could come before either was set.
    AudioSource* MakeSource(bool playOnAwake, std::shared_ptr<const AudioClip> clip) {
        GameObject* go = GameObject::Create("src");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(std::move(clip));
        return s;
    }

    engine::FrameLoop loop;
    engine::SilentAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    AudioSource* quiet = MakeSource(false, Clip(1));
    AudioSource* eager = MakeSource(true, Clip(1));
    quiet->gameObject()->SetActive(true);
    eager->gameObject()->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(eager->isPlaying());
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOfFrames) {
    AudioSource* s = MakeSource(false, Clip(0.5f));
    s->gameObject()->SetActive(true);
    s->Play();
    // Four steps reach 0.4 s of the 0.5 s clip; the 0.2 s step after them passes its end.
    for (int i = 0; i < 4; ++i) {
        loop.Step(0.1);
    }
    EXPECT_TRUE(s->isPlaying());
    loop.Step(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseUnPauseStopAndRestart) {
    AudioSource* s = MakeSource(false, Clip(1));
    s->gameObject()->SetActive(true);
    s->Play();
    loop.Step(0.3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Longer than the whole clip: if the pause did not hold the clock, the voice would be over
    // instead of still at 0.3 s.
    loop.Step(2.0);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);
    s->Play();  // starts over
    EXPECT_EQ(s->time(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopAndVolumeApplyToTheSoundPlaying) {
    AudioSource* s = MakeSource(false, Clip(0.5f));
    s->gameObject()->SetActive(true);
    s->Play();
    // Set after Play on purpose, as the flag has to reach the voice already sounding. The two
    // steps below make 0.8 s, past the 0.5 s at which an unlooped clip ends.
    s->SetLoop(true);
    s->SetVolume(1.7f);
    EXPECT_EQ(s->volume(), 1.0f);
    loop.Step(0.4);
    loop.Step(0.4);
    EXPECT_TRUE(s->isPlaying());
    s->SetVolume(0.25f);
    // The first voice of a new back end has id 1. Reading it there shows that the volume reached
    // the voice and not just the source's own field.
    EXPECT_EQ(backend->GetVolume(1), 0.25f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndAnInactiveSourceDoesNotPlay) {
    AudioSource* s = MakeSource(false, Clip(1));
    // A Play on an inactive object is dropped, so the source has to be played again once it is
    // active.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneAndNoClipPlaysNothing) {
    AudioSource* s = MakeSource(false, Clip(1));
    s->gameObject()->SetActive(true);
    s->Play();
    s->SetClip(Clip(2));
    EXPECT_FALSE(s->isPlaying());
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

// Voice ids start again in a new back end; an old source must not reach a new source's voice.
TEST_F(AudioSourceTest, ReplacedBackEndEndsTheVoicesOfTheOldOne) {
    AudioSource* before = MakeSource(false, Clip(1));
    before->gameObject()->SetActive(true);
    before->Play();
    auto fresh = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* now = fresh.get();
    engine::Audio::SetBackend(std::move(fresh));
    EXPECT_FALSE(before->isPlaying());
    AudioSource* after = MakeSource(false, Clip(1));
    after->gameObject()->SetActive(true);
    after->Play();
    // Both sources hold the first id of their own back end, so the numbers are equal. A source
    // that compared ids alone would stop and mute the other's voice here.
    before->Stop();
    before->SetVolume(0.0f);
    EXPECT_TRUE(after->isPlaying());
    EXPECT_EQ(now->voiceCount(), 1);
    EXPECT_EQ(after->volume(), 1.0f);
    engine::Audio::Shutdown();
    EXPECT_FALSE(after->isPlaying());
    EXPECT_EQ(engine::Audio::OpenBackend(), nullptr);  // queries open nothing
}

TEST_F(AudioSourceTest, ListenerVolumeIsTheMasterVolume) {
    engine::AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(backend->masterVolume(), 0.3f);
    engine::AudioListener::SetVolume(2.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(backend->masterVolume(), 1.0f);
}

TEST(AudioFallbackTest, NoSoundDeviceGivesTheSilentBackEndWithOneWarning) {
    // Drops any open back end, so that the first Backend() call below opens one under the driver
    // name set here. The second call must reuse the result and not warn again.
    engine::Audio::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    int warnings = 0;
    engine::Log::SetGameThread();
    int hook = engine::Log::AddHook([&](const std::string&, const std::string&, engine::LogType t) {
        warnings += t == engine::LogType::Warning ? 1 : 0;
    });
    EXPECT_TRUE(engine::Audio::Backend().silent());
    EXPECT_TRUE(engine::Audio::Backend().silent());
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(warnings, 1);
    engine::Audio::Shutdown();
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
