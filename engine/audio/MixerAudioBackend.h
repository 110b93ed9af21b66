#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Result.h"

namespace engine {

// Plays through SDL_mixer on the default sound device.
class MixerAudioBackend final : public AudioBackend {
public:
    // SDL's audio subsystem, which a device needs. SDL counts its started subsystems without a
    // lock, and starting audio counts the events subsystem that the window's start counts too,
    // so the subsystem starts and is let go of on the game thread (its last holder goes there).
    // The device itself (the slow part: the mixer's libraries, finding a device, stopping the
    // drivers when there is none) may open on any thread.
    struct AudioSubsystem;

    // Opens the sound device; an error when there is none.
    static Result<std::unique_ptr<MixerAudioBackend>> Open();
    // Open in two steps, for opening the device on a worker thread: StartAudio on the game
    // thread, then OpenDevice on any thread, while the game thread keeps a holder of the
    // subsystem until OpenDevice has returned.
    static Result<std::shared_ptr<AudioSubsystem>> StartAudio();
    static Result<std::unique_ptr<MixerAudioBackend>> OpenDevice(std::shared_ptr<AudioSubsystem> audio);
    ~MixerAudioBackend() override;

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
    void Tick(float deltaSeconds) override;
    bool silent() const override { return false; }

private:
    struct Chunk;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        int channel = -1;
        float volume = 1.0f;
        bool loop = false;     // what the caller wants
        bool looping = false;  // how the channel was started
        bool paused = false;
        double startedAt = 0.0;  // seconds on the clock, moved forward by pauses
        double pausedAt = 0.0;
    };

    MixerAudioBackend(std::shared_ptr<AudioSubsystem> audio, int frequency, unsigned short format, int channels);
    Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    bool StartChannel(Voice& v);
    // The voice while its channel still plays it.
    const Voice* Live(VoiceId id) const;
    Voice* Live(VoiceId id);
    double Now() const;
    void ApplyVolume(const Voice& v) const;

    std::shared_ptr<AudioSubsystem> audio_;  // let go of after the device closes
    int frequency_;
    unsigned short format_;
    int channels_;
    float master_ = 1.0f;
    VoiceId next_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    std::map<std::uint64_t, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace engine
