/*
 * Drives the audio manager through a frame loop with a silent backend, so that playback, fades and
 * volumes can be checked against time. The fixture builds the manager over two scene sources and
 * three silent clips. Each manager test then calls it and reads its sources by index: 0 is the
 * music, 1 the effects, 2 to 4 the pool copies and 5 their template. Playback and fades advance as
 * a test steps the loop, so their values can be worked out from the frame lengths. A second
 * fixture adds a resource root in a temporary folder, for clips read from files on first use.
 */
#include "shell/AudioManager.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tests/shell/LogCapture.h"
#include "tests/shell/TempDir.h"

namespace {

// A clip of `seconds` of silence at 1 kHz.
std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds) {
    // At 1000 samples a second and one channel, 0.5 s gives 500 samples, so the clip's length is
    // exactly the seconds asked for.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 0);
    return engine::AudioClip::FromSamples(name, std::move(samples), 1000, 1).value();
}

// The usual scene set-up: a manager with a music and an effects child and three clips.
class AudioManagerTest : public ::testing::Test {
protected:
    // The order matters: the manager's object is inactive while its children and clip list are put
    // in place, so that they are there when activation sets the manager up. The two volumes differ
    // from each other and from 1, which lets a test tell which of them a source was given.
    AudioManagerTest() {
        engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
        // Ties playback to the frame loop, so that stepping it moves the play position of a
        // source.
        engine::Audio::AttachToFrameLoop();
        // The listener volume is static and outlives a test, so it is put back to full here for
        // tests that mute or scale it.
        engine::AudioListener::SetVolume(1);
        engine::GameObject* go = engine::GameObject::Create("AudioManager");
        go->SetActive(false);
        for (const char* name : {"BgMusic", "Sound"}) {
            engine::GameObject::Create(name, go->transform())
                ->AddComponent<engine::AudioSource>()
                ->SetPlayOnAwake(false);
        }
        audio = go->AddComponent<AudioManager>();
        audio->audioList = {Clip("BGM", 10), Clip("UniversalBtnClick", 0.5f), Clip("Applaud", 2)};
        go->SetActive(true);
        audio->SoundVolume = 0.7f;
        audio->BgMusicVolume = 0.4f;
    }

    // Goes through at(), so a wrong index in a test throws instead of reading past the list.
    engine::AudioSource* Source(int i) { return audio->allAudioSource.at(static_cast<std::size_t>(i)).get(); }
    void Frame(double seconds = 0.1) { loop.Step(seconds); }

    // As a member, the loop exists before the constructor body creates objects and attaches the
    // audio to it.
    engine::FrameLoop loop;
    AudioManager* audio = nullptr;
};

// The order of this list is what the index arguments of the other calls rely on. The three pool
// copies (2 to 4) wait inactive, while the scene sources and the template (5) are active.
TEST_F(AudioManagerTest, SetUpListsTheSceneSourcesThenThePoolThenItsTemplate) {
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_TRUE(audio->gameObject()->isPersistent());
    ASSERT_EQ(audio->allAudioSource.size(), 6u);
    const std::vector<std::string> names = {"BgMusic",         "Sound",           "AudioObjectPool",
                                            "AudioObjectPool", "AudioObjectPool", "AudioObjectPool"};
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(Source(i), nullptr) << i;
        EXPECT_EQ(Source(i)->gameObject()->name(), names[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(Source(i)->gameObject()->activeSelf(), i < 2 || i == 5) << i;
        // Only the sources from the pool on are held to this; for 0 and 1 the condition is false
        // whatever their setting.
        EXPECT_FALSE(Source(i)->playOnAwake() && i >= 2) << i;
    }
    EXPECT_EQ(audio->bgAudioSource.get(), Source(0));
    EXPECT_EQ(audio->audioObjectPool.size(), 3u);
    EXPECT_EQ(audio->audioDic.size(), 3u);
}

// Stopping does more than halt the clip: it also deactivates the source's object, clears looping
// and sets the volume to 0. PlayBGM therefore has to undo all of that each time, and the second
// call shows that it wakes the object again.
TEST_F(AudioManagerTest, MusicPlaysLoopingAtItsVolumeAndStopsSilent) {
    audio->PlayBGM();
    engine::AudioSource* music = Source(0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    EXPECT_EQ(music->clip()->name(), "BGM");
    audio->StopBGM();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(music->gameObject()->activeSelf());
    EXPECT_FALSE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // With the music switched off, playing again would play at volume 0.
    audio->BgMusicVolume = 0;
    audio->PlayBGM();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
}

TEST_F(AudioManagerTest, AnEffectPlayedAgainStartsOverOnTheEffectsSource) {
    audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    engine::AudioSource* effects = Source(1);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_FLOAT_EQ(effects->volume(), 0.7f);
    EXPECT_FALSE(effects->loop());
    // Moves the clip to about 0.2 s of its 0.5 s, so it is still playing when asked for again. The
    // position is then read without a further frame and must be back at 0.
    Frame(0.2);
    EXPECT_GT(effects->time(), 0.1f);
    audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_FLOAT_EQ(effects->time(), 0.0f);
}

// Source 2 is a pool copy that set-up left inactive, so playing on it by index has to activate its
// object first. The given 0.25 is used in place of SoundVolume, which is 0.7.
TEST_F(AudioManagerTest, TheFourArgumentFormSetsVolumeAndLooping) {
    audio->PlayAudio(2, "Applaud", 0.25f, true);
    EXPECT_TRUE(Source(2)->gameObject()->activeSelf());
    EXPECT_TRUE(Source(2)->isPlaying());
    EXPECT_TRUE(Source(2)->loop());
    EXPECT_FLOAT_EQ(Source(2)->volume(), 0.25f);
}

TEST_F(AudioManagerTest, UnknownClipsAndMutingStartNothing) {
    audio->PlayAudio(1, "NoSuchClip");
    EXPECT_FALSE(Source(1)->isPlaying());
    // GetAudioClip returns a length in seconds, not a clip: 0 for Kiss, which is not in the list,
    // and 2 for Applaud.
    EXPECT_FLOAT_EQ(audio->GetAudioClip(SoundsEffect::Kiss), 0.0f);
    EXPECT_FLOAT_EQ(audio->GetAudioClip(SoundsEffect::Applaud), 2.0f);
    audio->SetIsMute(true);
    audio->PlayAudio(SoundsEffect::Applaud);
    EXPECT_FALSE(Source(1)->isPlaying());
    audio->PlayBGM();  // the music ignores the mute state
    EXPECT_TRUE(Source(0)->isPlaying());
}

// With six sources the valid indexes are 0 to 5, so 6 is the first one past the end. The fades
// must throw from the call itself: they are not passed to StartCoroutine here, so a check made
// only in a later step would go unnoticed.
TEST_F(AudioManagerTest, AnIndexOutsideTheListFailsBeforeAnythingChanges) {
    audio->PlayBGM();
    EXPECT_THROW(audio->PlayAudio(6, "Applaud"), std::out_of_range);
    EXPECT_THROW(audio->PlayAudio(-1, SoundsEffect::Applaud), std::out_of_range);
    EXPECT_THROW(audio->AudioFadeIn(6, "BGM", true), std::out_of_range);
    EXPECT_THROW(audio->AudioFadedOut(99), std::out_of_range);
    EXPECT_THROW(audio->StopAudio(6), std::out_of_range);
    EXPECT_TRUE(Source(0)->isPlaying());
}

// The scale is held between 0 and 1: 1.5 is stored as 1 and -2 as 0. The case 0.6 has to stay
// last, because it is the volume in force when the muting below saves it.
TEST_F(AudioManagerTest, VolumeScaleIsClampedAndMutingRestoresTheSavedVolume) {
    struct Case {
        float set;
        float stored;
    };
    for (const Case& c : {Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{0.6f, 0.6f}}) {
        audio->SetVolumeScale(c.set);
        EXPECT_FLOAT_EQ(audio->VolumeScale(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.stored) << c.set;
    }
    audio->SetIsMute(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // While muted, a new scale is stored but does not reach the listener. Unmuting then brings
    // back 0.6, not the 0.9 set in between.
    audio->SetVolumeScale(0.9f);
    EXPECT_FLOAT_EQ(audio->VolumeScale(), 0.9f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    audio->SetIsMute(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.6f);  // saved at muting time
}

TEST_F(AudioManagerTest, FadeInRisesByAFifthPerSecondAndEndsAtFullVolume) {
    // Gives the loop a frame length of 0.1 s before the fade starts, since the first step uses it:
    // 0.2 per second times 0.1 s is 0.02.
    Frame(0.1);
    audio->StartCoroutine(audio->AudioFadeIn(0, "BGM", true));
    engine::AudioSource* music = Source(0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_NEAR(music->volume(), 0.02f, 1e-5f);  // the first step runs with the start
    // With the first step this makes 25 steps of 0.02, which is 0.5.
    for (int i = 0; i < 24; ++i) {
        Frame(0.1);
    }
    EXPECT_NEAR(music->volume(), 0.5f, 1e-4f);
    // Now 48 steps have run and the volume is about 0.96, still under the 0.98 at which the fade
    // jumps to full. Two more frames cover the step that reaches that limit, whichever way
    // rounding falls.
    for (int i = 0; i < 23; ++i) {
        Frame(0.1);
    }
    EXPECT_LT(music->volume(), 0.98f);  // 4.8 s
    Frame(0.1);
    Frame(0.1);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);  // 5.0 s: 0.98 passed, set to full
}

TEST_F(AudioManagerTest, FadeOutFallsToSilenceAndStops) {
    audio->BgMusicVolume = 1;
    audio->PlayBGM();
    // Sets the frame length to 0.5 s, so each step takes off 0.2 times 0.5, which is 0.1, and the
    // first one leaves 0.9.
    Frame(0.5);
    audio->StartCoroutine(audio->AudioFadedOut(0));
    engine::AudioSource* music = Source(0);
    EXPECT_NEAR(music->volume(), 0.9f, 1e-5f);
    // Eight more steps lead from 0.9 to 0.1, where the source must still be playing. The two
    // frames after that reach 0 and stop it.
    for (int i = 0; i < 8; ++i) {
        Frame(0.5);
    }
    EXPECT_NEAR(music->volume(), 0.1f, 1e-4f);
    EXPECT_TRUE(music->isPlaying());
    Frame(0.5);
    Frame(0.5);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    EXPECT_FALSE(music->isPlaying());
}

// Playing an effect on source 1 also ends the fade on source 0. Two steps of 0.2 take the music
// from 1 to 0.6; had the fade gone on, the two frames after the effect would have brought it to
// 0.2.
TEST_F(AudioManagerTest, AnEffectEndsARunningFadeWhereItIs) {
    audio->BgMusicVolume = 1;
    audio->PlayBGM();
    Frame(1);
    audio->StartCoroutine(audio->AudioFadedOut(0));
    Frame(1);
    const float reached = Source(0)->volume();
    EXPECT_NEAR(reached, 0.6f, 1e-4f);
    audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    Frame(1);
    Frame(1);
    EXPECT_FLOAT_EQ(Source(0)->volume(), reached);
    EXPECT_TRUE(Source(0)->isPlaying());
}

// A fade that starts at volume 0 has nothing to lower, and it does not stop the source either.
TEST_F(AudioManagerTest, FadeOutOfASilentSourceLeavesItPlaying) {
    audio->BgMusicVolume = 0;
    audio->PlayBGM();
    audio->StartCoroutine(audio->AudioFadedOut(0));
    Frame(1);
    EXPECT_TRUE(Source(0)->isPlaying());
}

TEST_F(AudioManagerTest, CloseAndOpenAllTouchEverySourceButTheMusic) {
    audio->PlayBGM();
    audio->PlayAudio(SoundsEffect::Applaud);
    audio->CloseAllAudio();
    EXPECT_TRUE(Source(0)->isPlaying());
    for (int i = 1; i < 6; ++i) {
        EXPECT_FALSE(Source(i)->gameObject()->activeSelf()) << i;
        EXPECT_FLOAT_EQ(Source(i)->volume(), 0.0f) << i;
    }
    audio->PlayAudio(SoundsEffect::Applaud);  // the next effect wakes its source again
    EXPECT_TRUE(Source(1)->isPlaying());
    EXPECT_FLOAT_EQ(Source(1)->volume(), 0.7f);
    // Opening sets the volume to 1, not back to the 0.7 that the effect had been given.
    audio->OpenAllAudio();
    for (int i = 1; i < 6; ++i) {
        EXPECT_TRUE(Source(i)->gameObject()->activeSelf()) << i;
        EXPECT_FLOAT_EQ(Source(i)->volume(), 1.0f) << i;
    }
}

TEST_F(AudioManagerTest, PauseResumeAndStopByIndex) {
    audio->PlayAudio(SoundsEffect::Applaud);
    audio->PauseAudio(1);
    EXPECT_TRUE(Source(1)->isPaused());
    audio->ResumeAudio(1);
    EXPECT_TRUE(Source(1)->isPlaying());
    audio->StopAudio(1);
    EXPECT_FALSE(Source(1)->isPlaying());
}

// Taking an instance activates it and removes it from the pool. The pool does not grow on demand:
// after three the next call throws. The released object is then the only one inside, so the next
// call must return that same object.
TEST_F(AudioManagerTest, ThePoolHandsOutItsSpareCopiesAndTakesThemBack) {
    AudioObjectPool& pool = audio->audioObjectPool;
    engine::GameObject* first = pool.GetInstance();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool.size(), 2u);
    pool.GetInstance();
    pool.GetInstance();
    EXPECT_THROW(pool.GetInstance(), std::out_of_range);
    pool.ReleaseInstance(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.GetInstance(), first);
}

// The reset also renames the source's object to the pool's name, here the scene's own "Sound"
// object. A null source is accepted.
TEST_F(AudioManagerTest, InitAudioSourceResetsASource) {
    engine::AudioSource* effects = Source(1);
    audio->PlayAudio(1, "Applaud", 0.3f, true);
    audio->InitAudioSource(effects);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_FALSE(effects->loop());
    EXPECT_FALSE(effects->playOnAwake());
    EXPECT_FLOAT_EQ(effects->volume(), 1.0f);
    EXPECT_EQ(effects->clip(), nullptr);
    EXPECT_EQ(effects->gameObject()->name(), "AudioObjectPool");
    audio->InitAudioSource(nullptr);
}

TEST(AudioManagerNames, EveryEffectNamesItsClip) {
    EXPECT_EQ(SoundsEffectName(SoundsEffect::Heaven), "Heaven");
    EXPECT_EQ(SoundsEffectName(SoundsEffect::UniversalBtnClick), "UniversalBtnClick");
    EXPECT_EQ(SoundsEffectName(SoundsEffect::DragSound), "DragSound");
    // A value without a name comes out as its number in text.
    EXPECT_EQ(SoundsEffectName(static_cast<SoundsEffect>(12)), "12");
}

// The manager over a resource root of its own, for clips read from files.
class AudioManagerFilesTest : public AudioManagerTest {
protected:
    AudioManagerFilesTest() : previousRoot_(engine::Resources::Root()) {
        engine::RegisterAudioLoaders();
        std::filesystem::create_directories(root_.path() / "Sounds");
        engine::Resources::SetRoot(root_.path());
    }
    // The root is shared by the whole process, so it is put back for later tests. This body runs
    // before the members are destroyed, so the root no longer points at the temporary folder when
    // that goes.
    ~AudioManagerFilesTest() override { engine::Resources::SetRoot(previousRoot_); }
    // A sound the game ships, put under this root.
    void CopyShippedSound(const std::string& name) const {
        std::filesystem::copy_file(std::filesystem::path(TEST_ASSETS_DIR) / "Sounds" / (name + ".wav"),
                                   root_.path() / "Sounds" / (name + ".wav"));
    }

    TempDir root_;
    std::filesystem::path previousRoot_;
};

// A clip on demand is read when first played: a file that is only put in place after the
// manager was set up plays, on the source asked for, and gives its length.
TEST_F(AudioManagerFilesTest, AClipOnDemandIsReadWhenFirstPlayed) {
    // Both names are registered before their files exist, so reading them at this point would
    // fail. The paths leave out the ".wav" ending that the files have.
    audio->AddClipOnDemand("Kiss", "Sounds/Kiss");
    audio->AddClipOnDemand("Hell", "Sounds/Hell");
    CopyShippedSound("Kiss");
    CopyShippedSound("Hell");
    audio->PlayAudio(SoundsEffect::Kiss);
    ASSERT_TRUE(Source(1)->isPlaying());
    ASSERT_NE(Source(1)->clip(), nullptr);
    EXPECT_EQ(Source(1)->clip()->name(), "Kiss");
    EXPECT_GT(Source(1)->clip()->length(), 0.1f);
    // The length is asked for first this time; the clip read then is the one played after.
    const float hell = audio->GetAudioClip(SoundsEffect::Hell);
    EXPECT_GT(hell, 0.1f);
    audio->PlayAudio(2, SoundsEffect::Hell);
    ASSERT_TRUE(Source(2)->isPlaying());
    EXPECT_FLOAT_EQ(Source(2)->clip()->length(), hell);
}

// A clip of the list keeps its name; a clip that does not load is one error, not one per play.
TEST_F(AudioManagerFilesTest, ClipsOnDemandGiveWayToTheListAndFailOnce) {
    CopyShippedSound("Applaud");
    audio->AddClipOnDemand("Applaud", "Sounds/Applaud");
    // The 2 s are those of the list's silent clip, so the file registered under the same name was
    // not used in its place.
    EXPECT_FLOAT_EQ(audio->GetAudioClip(SoundsEffect::Applaud), 2.0f);

    std::ofstream(root_.path() / "Sounds" / "Slap.wav", std::ios::binary) << "no sound in here";
    audio->AddClipOnDemand("Slap", "Sounds/Slap");
    // Capturing starts after the clip is registered, so the one error counted comes from the three
    // plays.
    LogCapture log;
    for (int play = 0; play < 3; ++play) {
        audio->PlayAudio(SoundsEffect::Slap);
        EXPECT_FALSE(Source(1)->isPlaying()) << play;
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_FLOAT_EQ(audio->GetAudioClip(SoundsEffect::Slap), 0.0f);
}

}  // namespace
