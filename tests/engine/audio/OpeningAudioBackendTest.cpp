// The sound device opening on a worker thread while frames go on.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/OpeningAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"

namespace {

using engine::Audio;
using engine::AudioBackend;
using engine::AudioClip;
using engine::SilentAudioBackend;
using engine::VoiceId;
using OpenResult = engine::Result<std::unique_ptr<AudioBackend>>;

// One sample is one millisecond, so Clip(2) holds 2000 samples and stays cheap to make.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    return AudioClip::FromSamples("tone", std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)),
                                  1000, 1)
        .value();
}

// What the test opener did; shared with the worker thread.
struct OpenRecord {
    // Guards all the fields below, which the worker and the test thread both touch. Waiters are
    // woken for started and released; returned is just read when asked for.
    std::mutex m;
    std::condition_variable cv;
    bool started = false;   // the open is under way
    bool released = false;  // the open may return
    bool returned = false;
    int destroyed = 0;
    std::thread::id destroyedOn;

    // The flag stays set, so a release that comes before the opener waits is not lost, and a
    // second release, as in the fixture's destructor, does no harm.
    void Release() {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        cv.notify_all();
    }
    // Has no time limit, so call it only when an open has been handed to another thread.
    void WaitStarted() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return started; });
    }
};

// A device that plays nothing but says it is heard, and tells when and where it is closed.
class FakeDevice final : public AudioBackend {
public:
    explicit FakeDevice(std::shared_ptr<OpenRecord> record) : record_(std::move(record)) {}
    // Takes the record's lock, so whoever destroys the device must not be holding it. The thread
    // id is noted because the tests require the close to happen on the game thread.
    ~FakeDevice() override {
        std::lock_guard<std::mutex> lock(record_->m);
        ++record_->destroyed;
        record_->destroyedOn = std::this_thread::get_id();
    }
    // Voices are kept by a silent back end inside, which gives this device true ids, times and
    // volumes without any sound.
    VoiceId Play(std::shared_ptr<const AudioClip> c, float v, bool l) override { return s_.Play(c, v, l); }
    void Stop(VoiceId v) override { s_.Stop(v); }
    void Pause(VoiceId v) override { s_.Pause(v); }
    void Resume(VoiceId v) override { s_.Resume(v); }
    void SetVolume(VoiceId v, float volume) override { s_.SetVolume(v, volume); }
    void SetLoop(VoiceId v, bool loop) override { s_.SetLoop(v, loop); }
    bool IsPlaying(VoiceId v) const override { return s_.IsPlaying(v); }
    bool IsPaused(VoiceId v) const override { return s_.IsPaused(v); }
    float GetTime(VoiceId v) const override { return s_.GetTime(v); }
    float GetVolume(VoiceId v) const override { return s_.GetVolume(v); }
    void SetMasterVolume(float volume) override { s_.SetMasterVolume(volume); }
    float masterVolume() const override { return s_.masterVolume(); }
    void StopAll() override { s_.StopAll(); }
    void Tick(float dt) override { s_.Tick(dt); }
    // The one answer that differs from the inner back end; it is how the tests see that the device
    // has taken over.
    bool silent() const override { return false; }

    // Lets a test count the voices that reached the device itself, apart from what the opening
    // back end reports.
    const SilentAudioBackend& voices() const { return s_; }

private:
    std::shared_ptr<OpenRecord> record_;
    SilentAudioBackend s_;
};

// An open that waits until released, then gives a FakeDevice (or fails with `failure`). A
// release that never comes ends the wait after a minute, so an open that blocks frames fails
// the test rather than hanging it.
Audio::OpenTask SlowOpen(std::shared_ptr<OpenRecord> record, FakeDevice** opened, std::string failure = {},
                         std::shared_ptr<int> held = nullptr) {
    // Everything is captured by value: the record lives as long as the task or the device needs
    // it, and held is released when the task is destroyed. The pointer behind opened is not owned,
    // so the variable it names must outlive the open.
    return [record, opened, failure, held]() -> OpenResult {
        std::unique_lock<std::mutex> lock(record->m);
        record->started = true;
        record->cv.notify_all();
        // The wait gives up the lock, so the test can still read the record meanwhile. The
        // condition is tested first, so an earlier release passes straight through.
        record->cv.wait_for(lock, std::chrono::minutes(1), [&] { return record->released; });
        // Set ahead of the failure branch, so it tells that the open is over whichever way it
        // went.
        record->returned = true;
        if (!failure.empty()) {
            return OpenResult::Failure(failure);
        }
        auto device = std::make_unique<FakeDevice>(record);
        *opened = device.get();
        return std::unique_ptr<AudioBackend>(std::move(device));
    };
}

class OpeningAudioBackendTest : public ::testing::Test {
protected:
    // Closes whatever back end is left before the test installs its own, then ties audio to the
    // frame loop, so that loop.Step moves the voices and lets a finished open be noticed. The hook
    // keeps warnings alone, since the tests count them.
    OpeningAudioBackendTest() {
        engine::Log::SetGameThread();
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) {
                warnings.push_back(text);
            }
        });
        Audio::Shutdown();
        Audio::AttachToFrameLoop();
    }
    ~OpeningAudioBackendTest() override {
        // Comes before the shutdown, which waits for an open under way: a test that failed early
        // would otherwise sit here until the opener's minute ran out. The hook goes last, so
        // warnings from the shutdown still find the fixture alive.
        record->Release();
        Audio::Shutdown();
        engine::Log::RemoveHook(hook_);
    }
    bool OpenReturned() {
        std::lock_guard<std::mutex> lock(record->m);
        return record->returned;
    }

    engine::FrameLoop loop;
    std::shared_ptr<OpenRecord> record = std::make_shared<OpenRecord>();
    // Null until an open succeeds. The device belongs to the back end, so this dangles once that
    // is shut down or replaced.
    FakeDevice* device = nullptr;
    std::vector<std::string> warnings;

private:
    int hook_ = 0;
};

// Voices asked for during the open are played silently and sorted when the device arrives. Looping
// and paused ones move over, as does a one-shot just asked for; those stopped, already ended or
// begun too long ago do not, since a click heard a second late is worse than none.
TEST_F(OpeningAudioBackendTest, FramesRunWhileTheDeviceOpensAndTheVoicesStillWantedStartOnIt) {
    Audio::OpenInBackground(SlowOpen(record, &device));
    record->WaitStarted();
    struct Case {
        const char* name;
        float clipSeconds;
        bool loop;
        bool pause;
        bool stop;
        // Just zero or not zero counts: each early voice gets the same ten frames below.
        double playedBeforeOpen;  // seconds of frames between asking and the open
        bool onDevice;
    };
    const Case cases[] = {
        {"music", 2, true, false, false, 1.0, true},
        {"paused music", 2, true, true, false, 1.0, true},
        {"music stopped meanwhile", 2, true, false, true, 0.0, false},
        {"click just asked for", 2, false, false, false, 0.0, true},
        {"paused click", 2, false, true, false, 0.0, true},
        {"one-shot begun long ago", 5, false, false, false, 1.0, false},
        {"one-shot stopped meanwhile", 5, false, false, true, 0.0, false},
        {"one-shot that ended", 0.5f, false, false, false, 1.0, false},
    };
    AudioBackend& audio = Audio::Backend();
    std::vector<VoiceId> ids(std::size(cases));
    // Voices asked for early get their frames of play before the open; the rest come just before.
    for (bool early : {true, false}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            if ((c.playedBeforeOpen > 0) != early) {
                continue;
            }
            // A volume other than the full one, so that losing it in the move to the device would
            // show.
            ids[i] = audio.Play(Clip(c.clipSeconds), 0.4f, c.loop);
            ASSERT_NE(ids[i], 0u) << c.name;
            if (c.pause) {
                audio.Pause(ids[i]);
            }
            if (c.stop) {
                audio.Stop(ids[i]);
            }
        }
        if (early) {
            // Ten steps make 1.0 s: the 0.5 s one-shot ends, the 5 s one is well under way, and
            // the 2 s music is halfway.
            for (int frame = 0; frame < 10; ++frame) {
                loop.Step(0.1);
            }
        }
    }
    // The opener is still held back here, so reaching this line with frames run shows that neither
    // Play nor Step waited for it.
    EXPECT_FALSE(OpenReturned()) << "frames waited for the open";
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(audio.IsPlaying(ids[0])) << "voices work while the device opens";
    EXPECT_NEAR(audio.GetTime(ids[0]), 1.0f, 1e-3);

    record->Release();
    // Needs the release above, or it would block until the opener gave up. No frame runs between
    // this and the checks, so the voices must have moved by the time it returns.
    Audio::WaitForOpen();
    ASSERT_NE(device, nullptr);
    // The same object has to stay in place and forward to the device, because callers keep its ids
    // and a reference to it.
    EXPECT_EQ(&Audio::Backend(), &audio) << "the ids the game holds stay valid";
    EXPECT_FALSE(audio.silent());
    int wanted = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        wanted += c.onDevice ? 1 : 0;
        EXPECT_EQ(audio.IsPlaying(ids[i]) || audio.IsPaused(ids[i]), c.onDevice) << c.name;
        if (c.onDevice) {
            EXPECT_EQ(audio.IsPaused(ids[i]), c.pause) << c.name;
            EXPECT_EQ(audio.GetVolume(ids[i]), 0.4f) << c.name;
            // The music had reached 1.0 s in silence; on the device it is heard from the start, so
            // its clock goes back to 0.
            EXPECT_EQ(audio.GetTime(ids[i]), 0.0f) << c.name << " starts from its beginning";
        }
    }
    // Four of the eight cases are wanted. Asking the device shows that the dropped voices were not
    // started on it at all.
    EXPECT_EQ(device->voices().voiceCount(), wanted);

    // From now on the calls reach the device.
    audio.SetVolume(ids[0], 0.9f);
    audio.Resume(ids[1]);
    // The first frame time after the move: the music's clock goes from 0 to 0.5, which shows that
    // frames now tick the device.
    loop.Step(0.5);
    EXPECT_EQ(audio.GetVolume(ids[0]), 0.9f);
    EXPECT_TRUE(audio.IsPlaying(ids[1]));
    EXPECT_NEAR(audio.GetTime(ids[0]), 0.5f, 1e-3);
    audio.Stop(ids[0]);
    const VoiceId later = audio.Play(Clip(1), 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(later));
    EXPECT_FALSE(audio.IsPlaying(ids[0]));
    // One voice was stopped and one started, so the count is as before.
    EXPECT_EQ(device->voices().voiceCount(), wanted);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(OpeningAudioBackendTest, TheDeviceIsNoticedByAFrameAndTakesTheListenerVolume) {
    // Set while there is no device yet, so the value has to be remembered and handed over when one
    // opens.
    engine::AudioListener::SetVolume(0.5f);
    Audio::OpenInBackground(SlowOpen(record, &device));
    const VoiceId music = Audio::Backend().Play(Clip(2), 1.0f, true);
    record->Release();
    // Frames until one takes the device; the minute only stops a broken build from hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Without WaitForOpen, it is a frame that must pick up the finished open. How many frames that
    // takes depends on the worker, which is why the music loops: it cannot run out meanwhile.
    while (Audio::Backend().silent() && std::chrono::steady_clock::now() < giveUp) {
        loop.Step(0.01);
        std::this_thread::yield();
    }
    EXPECT_FALSE(Audio::Backend().silent());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->masterVolume(), 0.5f);
    EXPECT_TRUE(Audio::Backend().IsPlaying(music));
    // The listener's volume is shared by the whole process, so it is put back to full for later
    // tests.
    engine::AudioListener::SetVolume(1.0f);
}

TEST_F(OpeningAudioBackendTest, AFailedOpenLeavesTheSilentBackEndWithOneWarning) {
    // Stands for what the mixer's open holds (SDL's audio subsystem).
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> heldByTheOpen = held;
    // The move leaves the task holding the only strong reference, so the weak pointer expires
    // exactly when the failed task is let go.
    Audio::OpenInBackground(SlowOpen(record, &device, "no device here", std::move(held)));
    AudioBackend& audio = Audio::Backend();
    const VoiceId music = audio.Play(Clip(2), 1.0f, true);
    const VoiceId click = audio.Play(Clip(1), 1.0f, false);
    loop.Step(0.1);
    record->Release();
    Audio::WaitForOpen();
    // With the step before the release this makes 0.6 s. It also gives the failure five frames in
    // which a repeated warning would show up.
    for (int frame = 0; frame < 5; ++frame) {
        loop.Step(0.1);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no device here"), std::string::npos) << warnings[0];
    EXPECT_TRUE(heldByTheOpen.expired()) << "what the open held stays until the exit";
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(&Audio::Backend(), &audio);
    // The voices run on where they were, uninterrupted.
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_NEAR(audio.GetTime(music), 0.6f, 1e-3);
    EXPECT_TRUE(audio.IsPlaying(click));
    // Brings the total to 1.1 s, past the end of the 1 s click.
    loop.Step(0.5);
    EXPECT_FALSE(audio.IsPlaying(click)) << "a one-shot still ends after its length";
}

TEST_F(OpeningAudioBackendTest, SilentByRequestOpensNothing) {
    ::setenv("ENGINE_AUDIO", "silent", 1);
    // Called without a task, so the usual way of opening is chosen, and there the variable asks
    // for silence. The cast below shows that no opening back end, and so no worker, was set up.
    Audio::OpenInBackground();
    ::unsetenv("ENGINE_AUDIO");
    EXPECT_EQ(dynamic_cast<engine::OpeningAudioBackend*>(Audio::OpenBackend()), nullptr);
    EXPECT_TRUE(Audio::Backend().silent());
    EXPECT_TRUE(warnings.empty());
}

// Ends an open in three ways while it is still running: by shutting audio down, by putting another
// back end in its place, and by destroying a back end that was never installed. Each must wait for
// the worker and then close the device here, not on the worker.
TEST_F(OpeningAudioBackendTest, AnOpenUnderWayIsWaitedForAndWhatItOpenedClosesOnTheGameThread) {
    enum class End { Shutdown, SetBackend, Destruction };
    for (End end : {End::Shutdown, End::SetBackend, End::Destruction}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The flags in a record are not reset, so each round needs a new one; with the old one the
        // opener would not wait at all.
        record = std::make_shared<OpenRecord>();
        device = nullptr;
        auto opening = std::make_unique<engine::OpeningAudioBackend>(SlowOpen(record, &device));
        if (end != End::Destruction) {
            Audio::SetBackend(std::move(opening));
            Audio::Backend().Play(Clip(2), 1.0f, true);
        }
        // Makes sure the worker is inside the open; otherwise the end below might come before it
        // had begun, and test something else.
        record->WaitStarted();
        // Released a little later from elsewhere, so that the end below comes mid-open.
        std::thread releaser([r = record] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            r->Release();
        });
        switch (end) {
            case End::Shutdown:
                Audio::Shutdown();
                EXPECT_EQ(Audio::OpenBackend(), nullptr);
                break;
            case End::SetBackend:
                Audio::SetBackend(std::make_unique<SilentAudioBackend>());
                EXPECT_NE(dynamic_cast<SilentAudioBackend*>(Audio::OpenBackend()), nullptr);
                break;
            case End::Destruction:
                opening.reset();
                break;
        }
        // Joined before the lock is taken, because the releaser needs the same mutex and joining
        // it while holding that could deadlock.
        releaser.join();
        std::lock_guard<std::mutex> lock(record->m);
        EXPECT_TRUE(record->returned);
        EXPECT_EQ(record->destroyed, 1);
        // The worker made the device, so a result dropped over there would show the worker's id
        // here.
        EXPECT_EQ(record->destroyedOn, std::this_thread::get_id());
    }
}

// The real open on SDL's stand-in drivers, split between this thread and the worker: the disk
// driver cannot create its file, so the device fails after SDL's audio started, its drivers stop
// on the worker, and the mixer's library is never loaded; the dummy driver opens.
TEST_F(OpeningAudioBackendTest, TheMixerOpensInTheBackgroundOrFailsWithOneWarning) {
    struct Case {
        const char* driver;
        bool opens;
    };
    // Whether the mixer's library is in this process (each test runs in a process of its own).
    auto mixerLoaded = [] {
        // Linux lists the files mapped into the process here, loaded shared libraries among them.
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line)) {
            if (line.find("libSDL2_mixer") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    // The failing driver goes first: after a successful open the mixer's library could still be
    // mapped, and the check that it was not loaded would mean nothing.
    for (const Case& c : {Case{"disk", false}, Case{"dummy", true}}) {
        SCOPED_TRACE(c.driver);
        // A warning left from the failing round would make the second round skip itself.
        warnings.clear();
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", "/no-such-folder/sound.raw", 1);
        Audio::OpenInBackground();
        const VoiceId music = Audio::Backend().Play(Clip(2), 1.0f, true);
        Audio::WaitForOpen();
        // Only now: the worker reads the environment too.
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        // A machine where even the dummy driver cannot open gives no verdict, so the test is
        // skipped and not failed.
        if (c.opens && !warnings.empty()) {
            GTEST_SKIP() << warnings[0];
        }
        EXPECT_EQ(Audio::Backend().silent(), !c.opens);
        // Holds in both rounds: after a failure the looping voice goes on in silence, and after an
        // open it is on the device.
        EXPECT_TRUE(Audio::Backend().IsPlaying(music));
        if (!c.opens) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("cannot open the sound device"), std::string::npos) << warnings[0];
            EXPECT_FALSE(mixerLoaded());
        }
        // Closes this round's back end, so that the next round opens again under its own driver.
        Audio::Shutdown();
    }
}

}  // namespace
