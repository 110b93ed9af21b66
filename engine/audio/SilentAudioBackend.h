#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps exact state: a voice's time advances only through Tick, and a clip
// that is not looping ends once its length has passed. For tests and for machines without a
// sound device.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        double time = 0.0;
    };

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
    void StopAll() override { voices_.clear(); }
    void Tick(float deltaSeconds) override;
    bool silent() const override { return true; }

    // Voices not yet ended or stopped.
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The voice while it has not ended or been stopped, else null.
    const Voice* Find(VoiceId voice) const;

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
