#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shell/AudioObjectPool.h"
#include "shell/SoundsEffect.h"

// The game's one audio component, kept across scene loads. Its child objects carry the audio
// sources: entry 0 plays the background music, entry 1 the sound effects; the spare sources of
// the pool follow. Clips are found by name in audioList, then among the clips loaded on demand.
//
// An index is a position in allAudioSource; one outside it throws std::out_of_range before
// anything changes.
//
// Template fields: "audioList" (resource paths of audio clips), "poolSize".
class AudioManager : public engine::Component {
public:
    // Rate of the fades: volume per second of frame time.
    static constexpr float kFadeRate = 0.2f;

    AudioManager() = default;
    AudioManager(const AudioManager& other);

    // The instance set at creation; null before one exists or once it is gone.
    static AudioManager* Instance();

    void PlayBGM();
    void StopBGM();
    void PlayBGMAudio(const std::string& audioNme);
    void PlayAudio(SoundsEffect sound);
    void PlayAudio(int index, SoundsEffect sound);
    // A one-shot effect at SoundVolume, started from the beginning. Nothing while muted.
    void PlayAudio(int index, const std::string& audioName);
    void PlayAudio(int index, const std::string& audioName, float volume, bool isLoop);
    // Silences and deactivates every source but the music's.
    void CloseAllAudio();
    void OpenAllAudio();
    void PauseAudio(int index);
    void ResumeAudio(int index);
    void StopAudio(int index);
    // Timed routines for the caller to start on this component (StartCoroutine).
    engine::Routine AudioFadeIn(int index, const std::string& audioName, bool isLoop);
    engine::Routine AudioFadedOut(int index);
    void InitAudioSource(engine::AudioSource* audioSource);
    // Stops every timed routine running on the manager.
    void Destroy();
    // Length in seconds of the clip; 0 when there is none of that name.
    float GetAudioClip(SoundsEffect sound);
    // The clip of `name` is loaded from the resource path `path` when a sound of that name is
    // first asked for (played, or its length), so that a start-up reads only the clips it plays.
    // A clip of that name from audioList comes first; a clip that does not load is logged once and
    // is not tried again.
    void AddClipOnDemand(std::string name, std::string path);

    bool IsMute() const { return isMute; }
    // Muting saves the listener volume and silences it; unmuting restores the saved volume.
    void SetIsMute(bool value);
    float VolumeScale() const { return volumeScale; }
    // Clamped to 0..1; sets the listener volume unless muted.
    void SetVolumeScale(float value);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;

    bool isOut = false;
    bool isIn = false;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioList;
    int poolSize = 3;
    float tempVolume = 0;
    bool isMute = false;
    float BgMusicVolume = 0;
    float SoundVolume = 0;
    float volumeScale = 1;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> audioDic;
    // Name -> resource path of the clips not loaded yet (AddClipOnDemand).
    std::map<std::string, std::string> clipsOnDemand;
    engine::Ref<engine::AudioSource> bgAudioSource;
    AudioObjectPool audioObjectPool;
    // One entry per child object, in child order; empty where a child has no source.
    std::vector<engine::Ref<engine::AudioSource>> allAudioSource;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::AudioSource* SourceAt(int index) const;
    // From audioDic, else loaded now from clipsOnDemand.
    std::shared_ptr<const engine::AudioClip> FindClip(const std::string& name);
    engine::Routine FadeIn(int index, std::string audioName, bool isLoop);
    engine::Routine FadeOut(int index);

    static engine::Ref<AudioManager> instance_;
    bool setUp_ = false;
};
