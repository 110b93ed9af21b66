#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playing (or paused) clip. 0 names no voice.
using VoiceId = std::uint64_t;

// Plays clips on voices. Operations on a voice that has ended or was stopped do nothing;
// queries on it answer "not playing". Volumes are clamped to 0..1. Game thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning on a new voice.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A looping voice that stops looping plays to the end of the current pass.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // Started, not paused, not ended.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for no voice.
    virtual float GetTime(VoiceId voice) const = 0;
    virtual float GetVolume(VoiceId voice) const = 0;

    // Multiplies every voice (the listener volume), 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    virtual void StopAll() = 0;
    // Once per frame: ends finished voices and does the back end's housekeeping.
    virtual void Tick(float deltaSeconds) = 0;
    // True when nothing is heard (no sound device).
    virtual bool silent() const = 0;
};

}  // namespace engine
