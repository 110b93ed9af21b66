#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Result.h"

struct SDL_Thread;

namespace engine {

// A back end whose sound device opens on a worker thread, so that no frame waits for the device
// (finding none can take a tenth of a second). Meanwhile a silent stand-in keeps every voice
// exactly (ids, volumes, pauses, loops, ends). The first Tick after the open has finished takes
// its result on the game thread:
// - open: the voices still wanted start on the device from their beginning, under the ids the
//   game already holds: looping voices (music), paused ones paused, and one-shots that began
//   less than kLateStart seconds ago; a one-shot further in would be heard out of step with what
//   it belongs to, so it ends there;
// - failed: one warning, and the stand-in plays on silently for good.
// Destruction waits for the worker, and whatever it opened closes on the destroying thread.
// Game thread only, apart from the open itself.
class OpeningAudioBackend final : public AudioBackend {
public:
    // Runs on the worker thread.
    using OpenTask = std::function<Result<std::unique_ptr<AudioBackend>>()>;
    static constexpr double kLateStart = 0.25;

    explicit OpeningAudioBackend(OpenTask open);
    ~OpeningAudioBackend() override;
    OpeningAudioBackend(const OpeningAudioBackend&) = delete;
    OpeningAudioBackend& operator=(const OpeningAudioBackend&) = delete;

    // Logs the one warning of a run without sound; the silent back end to use instead.
    static std::unique_ptr<AudioBackend> NoSound(const std::string& reason);

    // Waits for the open to finish and takes its result now.
    void WaitUntilOpen();

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    float GetTime(VoiceId voice) const override;
    float GetVolume(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return master_; }
    void StopAll() override;
    // Takes the open's result once it is there, then ticks the back end that plays.
    void Tick(float deltaSeconds) override;
    bool silent() const override { return device_ == nullptr || device_->silent(); }

private:
    static int RunOpen(void* self);
    void TakeResult();
    void StartOnDevice(std::unique_ptr<AudioBackend> device);
    AudioBackend& Playing() const;
    // The playing back end's id of one of ours; 0 for none.
    VoiceId Inner(VoiceId voice) const;

    OpenTask open_;
    std::optional<Result<std::unique_ptr<AudioBackend>>> result_;  // written by the worker
    std::atomic<bool> finished_{false};
    // An SDL thread: SDL keeps data per thread (its error text) and frees it only at the end of
    // the threads it started.
    SDL_Thread* worker_ = nullptr;
    bool taken_ = false;

    std::unique_ptr<SilentAudioBackend> standin_;
    std::unique_ptr<AudioBackend> device_;
    std::map<VoiceId, VoiceId> voices_;  // ours -> the playing back end's
    VoiceId next_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
