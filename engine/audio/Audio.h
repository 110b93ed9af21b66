#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"

namespace engine {

// The process's sound output. The first use opens the sound device through SDL_mixer; when
// that fails (no device, or ENGINE_AUDIO=silent in the environment) the silent back end takes
// over, with one logged warning. Game thread only.
class Audio {
public:
    static AudioBackend& Backend();
    // The back end if one is open, without opening one.
    static AudioBackend* OpenBackend();
    // Changes whenever the back end is replaced or closed, so holders of voice ids can tell
    // their voices are gone.
    static std::uint64_t generation();
    // Replaces the back end (tests install a SilentAudioBackend); voices of the old one end.
    // The listener volume carries over.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Closes the back end; the next use opens one again.
    static void Shutdown();
    // Once per frame from the frame loop.
    static void Tick(float deltaSeconds);
    // Adds a system to the current frame loop that calls Tick with each frame's unscaled time;
    // returns its id (FrameLoop::RemoveSystem). The loop drops it when it is destroyed.
    static int AttachToFrameLoop();
};

// The listener's volume: the master volume of all sound, 0..1.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

// Audio clip "X" -> <root>/X.wav; the clip is named by the last part of the path.
Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::filesystem::path& root,
                                                       std::string_view path);

// A clip from a file's bytes (WAV or MP3, told apart by the bytes), named by the last part of
// `name` without its extension.
Result<std::shared_ptr<const AudioClip>> AudioClipFromBytes(std::string_view name, std::string_view bytes);

// Makes Resources::Load<AudioClip> use LoadAudioClip with Resources' root, and
// Resources::LoadFromBytes<AudioClip> decode ".mp3" and ".wav" bytes.
void RegisterAudioLoaders();
// Makes AudioSource known to templates as "AudioSource".
void RegisterAudioComponents();

}  // namespace engine
