/*
 * Keeps voices in a map without making a sound: Play adds one, the setters change it, and Tick
 * alone moves time on and removes one-shots that have reached their end. A voice is in the map
 * exactly while it is playing or paused, so calls with an id that is gone do nothing or give zero,
 * false or null. OpeningAudioBackend reads a voice's clip, position and flags through Find to move
 * it to a device.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId SilentAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // Tick reads the clip of every voice without a check, so none may enter without one. The 0
    // cannot be mistaken for a voice, as next_ starts at 1.
    if (!clip) {
        return 0;
    }
    VoiceId id = next_++;
    voices_[id] = Voice{std::move(clip), std::clamp(volume, 0.0f, 1.0f), loop, false, 0.0};
    return id;
}

// The pointer holds until that voice is erased; adding or erasing others does not move it.
const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? &it->second : nullptr;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::Pause(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
    }
}

void SilentAudioBackend::Resume(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
    }
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.loop = loop;
    }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

bool SilentAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

float SilentAudioBackend::GetTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? static_cast<float>(it->second.time) : 0.0f;
}

float SilentAudioBackend::GetVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.volume : 0.0f;
}

void SilentAudioBackend::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::Tick(float deltaSeconds) {
    // Negative and NaN steps count as zero, so time never runs back.
    const double dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            v.time += dt;
        }
        // The cast keeps the fraction: 22050 frames at 44100 a second last 0.5 s, not 0.
        const double length = static_cast<double>(v.clip->frames()) / v.clip->frequency();
        if (!v.paused && v.time >= length) {
            if (v.loop && length > 0.0) {
                // Keeps the overshoot: 1.9 s plus a 0.3 s step in a 2 s clip lands at 0.2 s.
                v.time = std::fmod(v.time, length);
            } else if (!v.loop) {
                it = voices_.erase(it);
                continue;
            } else {
                v.time = 0.0;  // an empty looping clip plays on, silently
            }
        }
        ++it;
    }
}

}  // namespace engine
