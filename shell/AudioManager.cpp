#include "shell/AudioManager.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

engine::Ref<AudioManager> AudioManager::instance_;

AudioManager::AudioManager(const AudioManager& other)
    : engine::Component(other),
      isOut(other.isOut),
      isIn(other.isIn),
      audioList(other.audioList),
      poolSize(other.poolSize),
      BgMusicVolume(other.BgMusicVolume),
      SoundVolume(other.SoundVolume),
      volumeScale(other.volumeScale),
      clipsOnDemand(other.clipsOnDemand) {}

AudioManager* AudioManager::Instance() {
    return instance_.get();
}

void AudioManager::Awake() {
    instance_ = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::OnEnable() {
    // The scene activates the manager once; a second activation keeps what the first built.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    engine::Transform* own = transform();

    engine::GameObject* poolTemplate = engine::GameObject::Create("AudioObjectPool", own);
    poolTemplate->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
    // The copies come first, the template itself goes last among the children.
    audioObjectPool = AudioObjectPool(poolTemplate, own, poolSize);
    poolTemplate->transform()->SetAsLastSibling();

    for (const auto& clip : audioList) {
        if (!clip) {
            continue;
        }
        // The first clip of a name wins; a second one would make lookups ambiguous.
        if (!audioDic.emplace(clip->name(), clip).second) {
            engine::Log::Warning("AudioManager: a second clip named \"" + clip->name() + "\" is ignored");
        }
    }

    allAudioSource.clear();
    for (engine::Transform* child : own->children()) {
        allAudioSource.emplace_back(child->GetComponent<engine::AudioSource>());
    }
    if (!allAudioSource.empty()) {
        bgAudioSource = allAudioSource.front();
    }
}

engine::AudioSource* AudioManager::SourceAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= allAudioSource.size()) {
        throw std::out_of_range("AudioManager: no audio source at index " + std::to_string(index) + " (" +
                                std::to_string(allAudioSource.size()) + " sources)");
    }
    return allAudioSource[static_cast<std::size_t>(index)].get();
}

std::shared_ptr<const engine::AudioClip> AudioManager::FindClip(const std::string& name) {
    if (auto it = audioDic.find(name); it != audioDic.end()) {
        return it->second;
    }
    auto pending = clipsOnDemand.find(name);
    if (pending == clipsOnDemand.end()) {
        return nullptr;
    }
    const std::string path = std::move(pending->second);
    clipsOnDemand.erase(pending);
    // The resources log why a clip does not load; it is not asked for again.
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) {
        return nullptr;
    }
    audioDic.emplace(name, clip.shared());
    return clip.shared();
}

void AudioManager::AddClipOnDemand(std::string name, std::string path) {
    clipsOnDemand.insert_or_assign(std::move(name), std::move(path));
}

void AudioManager::PlayBGM() {
    auto clip = FindClip(SoundsEffectName(SoundsEffect::BGM));
    engine::AudioSource* source = bgAudioSource.get();
    if (!clip || source == nullptr) {
        return;
    }
    source->gameObject()->SetActive(true);
    source->SetClip(clip);
    source->Play();
    source->SetVolume(BgMusicVolume);
    source->SetLoop(true);
}

void AudioManager::StopBGM() {
    engine::AudioSource* source = bgAudioSource.get();
    if (source == nullptr) {
        return;
    }
    source->gameObject()->SetActive(false);
    source->Stop();
    source->SetLoop(false);
    source->SetVolume(0);
}

void AudioManager::PlayBGMAudio(const std::string& audioNme) {
    auto clip = FindClip(audioNme);
    engine::AudioSource* source = bgAudioSource.get();
    if (!clip || source == nullptr) {
        return;
    }
    source->gameObject()->SetActive(true);
    source->SetClip(clip);
    if (engine::Transform* first = transform()->GetChild(0)) {
        first->gameObject()->SetActive(true);
    }
    source->Play();
    source->SetLoop(true);
}

void AudioManager::PlayAudio(SoundsEffect sound) {
    PlayAudio(1, SoundsEffectName(sound));
}

void AudioManager::PlayAudio(int index, SoundsEffect sound) {
    PlayAudio(index, SoundsEffectName(sound));
}

void AudioManager::PlayAudio(int index, const std::string& audioName) {
    PlayAudio(index, audioName, SoundVolume, false);
}

void AudioManager::PlayAudio(int index, const std::string& audioName, float volume, bool isLoop) {
    engine::AudioSource* source = SourceAt(index);
    if (isMute || source == nullptr) {
        return;
    }
    // A new effect ends every fade, whichever source it runs on.
    StopAllCoroutines();
    auto clip = FindClip(audioName);
    if (!clip) {
        return;
    }
    source->gameObject()->SetActive(true);
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetVolume(volume);
    if (source->isPlaying()) {
        source->Stop();
    }
    source->Play();
}

void AudioManager::CloseAllAudio() {
    for (std::size_t i = 1; i < allAudioSource.size(); ++i) {
        if (engine::AudioSource* source = allAudioSource[i].get()) {
            source->Stop();
            source->gameObject()->SetActive(false);
            source->SetVolume(0);
        }
    }
}

void AudioManager::OpenAllAudio() {
    for (std::size_t i = 1; i < allAudioSource.size(); ++i) {
        if (engine::AudioSource* source = allAudioSource[i].get()) {
            source->gameObject()->SetActive(true);
            source->SetVolume(1);
        }
    }
}

void AudioManager::PauseAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index)) {
        source->Pause();
    }
}

void AudioManager::ResumeAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index)) {
        source->UnPause();
    }
}

void AudioManager::StopAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index)) {
        source->Stop();
    }
}

engine::Routine AudioManager::AudioFadeIn(int index, const std::string& audioName, bool isLoop) {
    SourceAt(index);  // a bad index reaches the caller here, not inside the routine
    return FadeIn(index, audioName, isLoop);
}

engine::Routine AudioManager::AudioFadedOut(int index) {
    SourceAt(index);
    return FadeOut(index);
}

engine::Routine AudioManager::FadeIn(int index, std::string audioName, bool isLoop) {
    float level = 0;
    auto clip = FindClip(audioName);
    if (!clip) {
        co_return;
    }
    engine::Ref<engine::AudioSource> source(SourceAt(index));
    if (!source) {
        co_return;
    }
    source->gameObject()->SetActive(true);
    source->SetClip(clip);
    source->SetVolume(0);
    source->SetLoop(isLoop);
    engine::Log::Info("zhi 0");
    if (source->isPlaying()) {
        source->Stop();
    }
    source->Play();
    source->SetVolume(0);
    while (source) {
        level += engine::Time::deltaTime() * kFadeRate;
        source->SetVolume(level);
        if (level >= 0.98f) {
            source->SetVolume(1);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AudioManager::FadeOut(int index) {
    engine::Ref<engine::AudioSource> source(SourceAt(index));
    if (!source || source->volume() == 0.0f) {
        co_return;
    }
    float level = source->volume();
    while (source) {
        level -= engine::Time::deltaTime() * kFadeRate;
        source->SetVolume(level);
        if (level <= 0) {
            source->SetVolume(0);
            source->Stop();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void AudioManager::InitAudioSource(engine::AudioSource* audioSource) {
    if (audioSource == nullptr) {
        return;
    }
    if (audioSource->isPlaying()) {
        audioSource->Stop();
    }
    audioSource->SetPlayOnAwake(false);
    audioSource->SetLoop(false);
    audioSource->SetVolume(1);
    audioSource->SetClip(nullptr);
    audioSource->gameObject()->SetName("AudioObjectPool");
}

void AudioManager::Destroy() {
    StopAllCoroutines();
}

float AudioManager::GetAudioClip(SoundsEffect sound) {
    auto clip = FindClip(SoundsEffectName(sound));
    return clip ? clip->length() : 0.0f;
}

void AudioManager::SetIsMute(bool value) {
    if (value) {
        tempVolume = engine::AudioListener::volume();
        engine::AudioListener::SetVolume(0);
    } else {
        engine::AudioListener::SetVolume(tempVolume);
    }
    isMute = value;
}

void AudioManager::SetVolumeScale(float value) {
    volumeScale = std::clamp(value, 0.0f, 1.0f);
    if (!isMute) {
        engine::AudioListener::SetVolume(volumeScale);
    }
}

void AudioManager::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "poolSize", poolSize);
    auto it = fields.find("audioList");
    if (it == fields.end()) {
        return;
    }
    if (!it->is_array()) {
        engine::Log::Error(ctx.sourceName() +
                           ": AudioManager field \"audioList\" must be a list of clip paths");
        return;
    }
    for (const auto& entry : *it) {
        if (!entry.is_string()) {
            engine::Log::Error(ctx.sourceName() +
                               ": AudioManager \"audioList\" holds a value that is no path");
            continue;
        }
        auto clip = engine::Resources::Load<engine::AudioClip>(entry.get<std::string>());
        if (clip) {
            audioList.push_back(clip.shared());
        }
    }
}
