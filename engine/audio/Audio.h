#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"

namespace engine {

// The process's sound output. The first use opens the sound device through SDL_mixer; when
// that fails (no device) the silent back end takes over, with one logged warning. With
// ENGINE_AUDIO=silent in the environment the silent back end is used without trying a device.
// Game thread only.
class Audio {
public:
    using OpenTask = std::function<Result<std::unique_ptr<AudioBackend>>()>;

    static AudioBackend& Backend();
    // Starts opening the sound device on a worker thread, unless a back end is open or opening
    // already; until it is open, sound plays on silently (see OpeningAudioBackend) and Tick
    // notices when it is. Start it early: the open overlaps whatever the game does meanwhile.
    static void OpenInBackground();
    // The same with another open (run on the worker thread), in place of the current back end.
    static void OpenInBackground(OpenTask open);
    // Waits for a background open to finish and takes its result now; nothing without one.
    static void WaitForOpen();
    // The back end if one is open, without opening one.
    static AudioBackend* OpenBackend();
    // Changes whenever the back end is replaced or closed, so holders of voice ids can tell
    // their voices are gone.
    static std::uint64_t generation();
    // Replaces the back end (tests install a SilentAudioBackend); voices of the old one end.
    // The listener volume carries over. A background open is waited for, and what it opened
    // closed.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Closes the back end (waiting for a background open); the next use opens one again.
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
