/*
 * Plays a clip for a component by holding one voice id from the shared back end and passing
 * controls to it. Play() stores the id with the back end generation it belongs to, and the other
 * calls reach the voice through VoiceBackend(), which gives null once that pair no longer holds.
 * Settings live in the component itself, so they can change with nothing playing and take effect
 * at the next Play().
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace engine {

// voice_ and voiceGeneration_ are left at zero, so destroying the copy can't stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
    if (AudioBackend* b = VoiceBackend()) {
        b->Stop(voice_);
    }
}

AudioBackend* AudioSource::VoiceBackend() const {
    // An id from another generation may mean nothing to the present back end, or name someone
    // else's voice, so it counts as no voice.
    if (voice_ == 0 || voiceGeneration_ != Audio::generation()) {
        return nullptr;
    }
    return Audio::OpenBackend();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* b = VoiceBackend()) {
        b->SetVolume(voice_, volume_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* b = VoiceBackend()) {
        b->SetLoop(voice_, loop_);
    }
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = VoiceBackend();
    return b != nullptr && b->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    AudioBackend* b = VoiceBackend();
    return b != nullptr && b->IsPaused(voice_);
}

float AudioSource::time() const {
    AudioBackend* b = VoiceBackend();
    return b != nullptr ? b->GetTime(voice_) : 0.0f;
}

void AudioSource::Play() {
    if (!clip_) {
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source (" + name() + ")");
        return;
    }
    Stop();
    AudioBackend& b = Audio::Backend();
    voice_ = b.Play(clip_, volume_, loop_);
    // Stored after Backend() has returned, so it belongs to the back end that made the voice. If
    // Play gave 0, the source simply reads as not playing.
    voiceGeneration_ = Audio::generation();
}

void AudioSource::Stop() {
    if (AudioBackend* b = VoiceBackend()) {
        b->Stop(voice_);
    }
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioBackend* b = VoiceBackend()) {
        b->Pause(voice_);
    }
}

void AudioSource::UnPause() {
    if (AudioBackend* b = VoiceBackend()) {
        b->Resume(voice_);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    std::string clipPath;
    if (ctx.Read(fields, "clip", clipPath)) {
        // An empty path clears the clip; a path that fails to load keeps the present one.
        if (clipPath.empty()) {
            clip_.reset();
        } else if (auto clip = Resources::Load<AudioClip>(clipPath)) {
            clip_ = clip.shared();
        }
    }
    float volume = volume_;
    if (ctx.Read(fields, "volume", volume)) {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
    }
    ctx.Read(fields, "loop", loop_);
    ctx.Read(fields, "playOnAwake", playOnAwake_);
}

}  // namespace engine
