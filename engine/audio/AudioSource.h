#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time through Audio's back end. Only an active and enabled source plays:
// deactivating its object stops it, and activating it again with playOnAwake starts the clip
// from the beginning.
//
// Template fields: "clip" (resource path of an audio clip), "volume", "loop", "playOnAwake".
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy has the settings but does not play.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once to the sound playing.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;

    // From the start; a sound already playing starts over. No clip, or a source that is not
    // active and enabled: nothing (logged).
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The back end that holds this source's voice; null when it has none (any more).
    AudioBackend* VoiceBackend() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    VoiceId voice_ = 0;
    std::uint64_t voiceGeneration_ = 0;  // Audio::generation() when the voice started
};

}  // namespace engine
