/*
 * Holds the process's single sound back end, a generation counter and the listener volume in
 * function-local statics that the rest of the code shares without a lock. A back end arrives on
 * first use through Backend, from a background open, or from SetBackend; the last two go through
 * Install, which retires the old one first. Each arrival gets the stored volume and raises the
 * generation. The lower half turns resource paths or raw bytes into clips and registers those
 * loaders with Resources.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/OpeningAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::uint64_t& Generation() {
    static std::uint64_t g = 1;
    return g;
}

// Kept outside the back end, so it can be set before one is open and survives a replacement.
float& ListenerVolume() {
    static float volume = 1.0f;
    return volume;
}

// Only the exact word counts, so "Silent" does not. The environment is read at each call.
bool SilentByRequest() {
    const char* mode = std::getenv("ENGINE_AUDIO");
    return mode != nullptr && std::string(mode) == "silent";
}

std::unique_ptr<AudioBackend> OpenDefault() {
    if (SilentByRequest()) {
        return std::make_unique<SilentAudioBackend>();
    }
    auto mixer = MixerAudioBackend::Open();
    if (!mixer) {
        return OpeningAudioBackend::NoSound(mixer.error());
    }
    return std::move(mixer).value();
}

// Null closes the back end. The generation rises in that case too, so voice ids from before a
// Shutdown can be told as stale.
void Install(std::unique_ptr<AudioBackend> backend) {
    auto& b = Current();
    if (b) {
        b->StopAll();
    }
    // The old back end (and a background open it waits for) goes before the new one comes.
    b.reset();
    b = std::move(backend);
    ++Generation();
    if (b) {
        b->SetMasterVolume(ListenerVolume());
    }
}

// A resource path may not leave the root.
bool UsablePath(std::string_view path) {
    // Whole components are compared: "a/../b" is refused although it stays inside the root, while
    // "a..b" passes.
    std::filesystem::path rel{std::string(path)};
    if (path.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        return false;
    }
    return std::none_of(rel.begin(), rel.end(), [](const std::filesystem::path& p) { return p == ".."; });
}

}  // namespace

AudioBackend& Audio::Backend() {
    auto& b = Current();
    // Nothing old has to be stopped here, so this does not go through Install but repeats its last
    // two steps.
    if (!b) {
        b = OpenDefault();
        b->SetMasterVolume(ListenerVolume());
        ++Generation();
    }
    return *b;
}

void Audio::OpenInBackground() {
    // An open still under way also counts, because its OpeningAudioBackend is already the current
    // back end.
    if (Current()) {
        return;
    }
    if (SilentByRequest()) {
        Install(std::make_unique<SilentAudioBackend>());
        return;
    }
    // SDL's audio subsystem starts here, on the game thread; only the device opens on the worker.
    auto audio = MixerAudioBackend::StartAudio();
    if (!audio) {
        Install(OpeningAudioBackend::NoSound(audio.error()));
        return;
    }
    // The task takes the started audio with it and converts the mixer's result to the base-class
    // pointer that OpenTask returns.
    OpenInBackground([audio = std::move(audio).value()]() -> Result<std::unique_ptr<AudioBackend>> {
        auto mixer = MixerAudioBackend::OpenDevice(audio);
        if (!mixer) {
            return Result<std::unique_ptr<AudioBackend>>::Failure(mixer.error());
        }
        return std::unique_ptr<AudioBackend>(std::move(mixer).value());
    });
}

void Audio::OpenInBackground(OpenTask open) {
    Install(std::make_unique<OpeningAudioBackend>(std::move(open)));
}

void Audio::WaitForOpen() {
    // The cast gives null both for no back end and for one of another kind, so either way this
    // returns at once.
    if (auto* opening = dynamic_cast<OpeningAudioBackend*>(Current().get())) {
        opening->WaitUntilOpen();
    }
}

AudioBackend* Audio::OpenBackend() {
    return Current().get();
}

std::uint64_t Audio::generation() {
    return Generation();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Install(std::move(backend));
}

void Audio::Shutdown() {
    Install(nullptr);
}

void Audio::Tick(float deltaSeconds) {
    // Looks at Current rather than Backend, so ticking alone does not open a device.
    if (Current()) {
        Current()->Tick(deltaSeconds);
    }
}

int Audio::AttachToFrameLoop() {
    return FrameLoop::AddSystem(FramePoint::EndOfFrame, [] { Tick(Time::unscaledDeltaTime()); });
}

float AudioListener::volume() {
    return ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    // Stored clamped, so 1.5 is kept as 1. With no back end open the value waits until one is
    // installed.
    ListenerVolume() = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* b = Audio::OpenBackend()) {
        b->SetMasterVolume(ListenerVolume());
    }
}

Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::filesystem::path& root,
                                                       std::string_view path) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    if (!UsablePath(path)) {
        return R::Failure("audio clip '" + std::string(path) + "': not a usable resource path");
    }
    const std::filesystem::path file = root / (std::string(path) + ".wav");
    auto bytes = Files::ReadAll(file.string());
    if (!bytes) {
        return R::Failure("audio clip '" + std::string(path) + "': " + bytes.error());
    }
    // The path carries no extension, so filename() is used, not stem(): "ui/hit.soft" keeps the
    // name "hit.soft".
    return AudioClip::DecodeWav(std::filesystem::path(std::string(path)).filename().string(),
                                std::move(bytes).value());
}

void RegisterAudioLoaders() {
    Resources::RegisterLoader<AudioClip>([](std::string_view path) -> LoadResult<AudioClip> {
        auto r = LoadAudioClip(Resources::Root(), path);
        if (!r) {
            return LoadResult<AudioClip>::Failure(r.error());
        }
        return LoadResult<AudioClip>(std::move(r).value());
    });
    // The extensions do not choose the decoder: WAV data named "x.mp3" is still decoded as WAV.
    Resources::RegisterBytesLoader<AudioClip>(
        "audio clip", {".mp3", ".wav"}, [](std::string_view name, std::string_view bytes) -> LoadResult<AudioClip> {
            auto r = AudioClipFromBytes(name, bytes);
            if (!r) {
                return LoadResult<AudioClip>::Failure(r.error());
            }
            return LoadResult<AudioClip>(std::move(r).value());
        });
}

Result<std::shared_ptr<const AudioClip>> AudioClipFromBytes(std::string_view name, std::string_view bytes) {
    std::string clipName = std::filesystem::path(std::string(name)).stem().string();
    // The bytes say the format: a RIFF header is a WAV file, anything else is taken as MPEG audio.
    if (bytes.starts_with("RIFF")) {
        // DecodeWav gets its own copy because a clip may keep the file's bytes until its samples
        // are first needed; DecodeMp3 decodes at once, and a view is enough.
        return AudioClip::DecodeWav(std::move(clipName), std::string(bytes));
    }
    return AudioClip::DecodeMp3(std::move(clipName), bytes);
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
