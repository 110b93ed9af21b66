#include "engine/audio/OpeningAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"

namespace engine {

OpeningAudioBackend::OpeningAudioBackend(OpenTask open)
    : open_(std::move(open)), standin_(std::make_unique<SilentAudioBackend>()) {
    worker_ = SDL_CreateThread(&OpeningAudioBackend::RunOpen, "audio open", this);
    if (worker_ == nullptr) {
        // No thread to spare: open here rather than not at all.
        RunOpen(this);
    }
}

OpeningAudioBackend::~OpeningAudioBackend() {
    // The worker uses open_ and result_, so it must end before the members go. TakeResult nulls
    // worker_, so a thread is waited for only once.
    if (worker_ != nullptr) {
        SDL_WaitThread(worker_, nullptr);
    }
}

int OpeningAudioBackend::RunOpen(void* self) {
    // The task stays in the back end, not on the worker: what it holds is let go of on the game
    // thread.
    auto* backend = static_cast<OpeningAudioBackend*>(self);
    // An exception must not leave a thread's entry function, so each one becomes a Failure that
    // TakeResult logs.
    try {
        backend->result_.emplace(backend->open_());
    } catch (const std::exception& e) {
        backend->result_.emplace(Result<std::unique_ptr<AudioBackend>>::Failure(e.what()));
    } catch (...) {
        backend->result_.emplace(Result<std::unique_ptr<AudioBackend>>::Failure("the sound device's open failed"));
    }
    // Stored last: the release pairs with the acquire in Tick, so a Tick that sees true also sees
    // result_ filled.
    backend->finished_.store(true, std::memory_order_release);
    return 0;
}

std::unique_ptr<AudioBackend> OpeningAudioBackend::NoSound(const std::string& reason) {
    Log::Warning("no sound: " + reason + "; audio runs silently");
    return std::make_unique<SilentAudioBackend>();
}

void OpeningAudioBackend::WaitUntilOpen() {
    // A second take would read result_ after its reset, so taken_ lets only the first through.
    if (!taken_) {
        TakeResult();
    }
}

void OpeningAudioBackend::TakeResult() {
    if (worker_ != nullptr) {
        SDL_WaitThread(worker_, nullptr);
        worker_ = nullptr;
    }
    taken_ = true;
    open_ = nullptr;  // what the open held (SDL's audio, when it failed) goes now, not at exit
    Result<std::unique_ptr<AudioBackend>> result = std::move(*result_);
    result_.reset();
    if (!result) {
        // Only the warning is wanted here; the back end returned is dropped, and standin_ goes on
        // with the voices it has.
        NoSound(result.error());
    } else if (result.value() == nullptr) {
        NoSound("the sound device's open gave no back end");
    } else {
        StartOnDevice(std::move(result).value());
    }
}

void OpeningAudioBackend::StartOnDevice(std::unique_ptr<AudioBackend> device) {
    // Set before the first Play, so the voices start at the level the game asked for.
    device->SetMasterVolume(master_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        const SilentAudioBackend::Voice* v = standin_->Find(it->second);
        VoiceId started = 0;
        // With kLateStart at 0.25, a one-shot 0.1 s in starts over on the device, one 0.4 s in is
        // dropped, and a loop 40 s in starts over.
        if (v != nullptr && (v->loop || v->time < kLateStart)) {
            started = device->Play(v->clip, v->volume, v->loop);
            if (started != 0 && v->paused) {
                device->Pause(started);
            }
        }
        if (started == 0) {
            it = voices_.erase(it);
        } else {
            it->second = started;
            ++it;
        }
    }
    device_ = std::move(device);
    standin_.reset();
}

AudioBackend& OpeningAudioBackend::Playing() const {
    return device_ ? *device_ : *standin_;
}

VoiceId OpeningAudioBackend::Inner(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second : 0;
}

VoiceId OpeningAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    const VoiceId inner = Playing().Play(std::move(clip), volume, loop);
    if (inner == 0) {
        return 0;
    }
    const VoiceId id = next_++;
    voices_[id] = inner;
    return id;
}

void OpeningAudioBackend::Stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        Playing().Stop(it->second);
        voices_.erase(it);
    }
}

void OpeningAudioBackend::Pause(VoiceId voice) {
    if (VoiceId inner = Inner(voice)) {
        Playing().Pause(inner);
    }
}

void OpeningAudioBackend::Resume(VoiceId voice) {
    if (VoiceId inner = Inner(voice)) {
        Playing().Resume(inner);
    }
}

void OpeningAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (VoiceId inner = Inner(voice)) {
        Playing().SetVolume(inner, volume);
    }
}

void OpeningAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (VoiceId inner = Inner(voice)) {
        Playing().SetLoop(inner, loop);
    }
}

bool OpeningAudioBackend::IsPlaying(VoiceId voice) const {
    const VoiceId inner = Inner(voice);
    return inner != 0 && Playing().IsPlaying(inner);
}

bool OpeningAudioBackend::IsPaused(VoiceId voice) const {
    const VoiceId inner = Inner(voice);
    return inner != 0 && Playing().IsPaused(inner);
}

float OpeningAudioBackend::GetTime(VoiceId voice) const {
    const VoiceId inner = Inner(voice);
    return inner != 0 ? Playing().GetTime(inner) : 0.0f;
}

float OpeningAudioBackend::GetVolume(VoiceId voice) const {
    const VoiceId inner = Inner(voice);
    return inner != 0 ? Playing().GetVolume(inner) : 0.0f;
}

void OpeningAudioBackend::SetMasterVolume(float volume) {
    // Kept here as well, because StartOnDevice hands it to a device that opens later.
    master_ = std::clamp(volume, 0.0f, 1.0f);
    Playing().SetMasterVolume(master_);
}

void OpeningAudioBackend::StopAll() {
    Playing().StopAll();
    voices_.clear();
}

void OpeningAudioBackend::Tick(float deltaSeconds) {
    if (!taken_ && finished_.load(std::memory_order_acquire)) {
        TakeResult();
    }
    AudioBackend& playing = Playing();
    playing.Tick(deltaSeconds);
    // Ids of ended voices go, or the map would grow by every sound ever played.
    std::erase_if(voices_, [&](const auto& entry) {
        return !playing.IsPlaying(entry.second) && !playing.IsPaused(entry.second);
    });
}

}  // namespace engine
