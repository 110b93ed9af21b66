/*
 * Plays clips on SDL_mixer channels, addressed by voice ids that outlast the channel they started
 * on. Open() starts SDL audio, tries a device and then loads the mixer; Play() converts the clip
 * through ChunkFor, starts a channel through StartChannel and records the voice. voices_ maps an
 * id to its state and channelOwner_ maps a channel back to an id; a voice is live while the two
 * agree and the channel is busy. Tick() must run regularly, as it removes ended voices, restarts
 * those told late to loop and frees converted clips.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/SharedLibrary.h"

namespace engine {
namespace {

// SDL_mixer is opened with the first sound device, not linked: a headless run never loads it and
// the codec libraries it brings (see SharedLibrary).
struct MixerLibrary {
    // Types come from SDL_mixer's own declarations, so calls are checked by the compiler although
    // the addresses are bound at run time. A further function needs a field here and a Bind in
    // LoadMixer.
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_ExpireChannel) ExpireChannel = nullptr;
};

const Result<MixerLibrary>& LoadMixer() {
    // The static keeps the first outcome, success or failure, for the rest of the process, so a
    // failed load is not tried again.
    static const Result<MixerLibrary> loaded = SharedLibrary::OpenTable<MixerLibrary>(
        ENGINE_SDL_MIXER_LIBRARY, [](const SharedLibrary& lib, MixerLibrary& mixer, std::string& missing) {
            lib.Bind(mixer.FreeChunk, "Mix_FreeChunk", missing);
            lib.Bind(mixer.OpenAudio, "Mix_OpenAudio", missing);
            lib.Bind(mixer.QuerySpec, "Mix_QuerySpec", missing);
            lib.Bind(mixer.AllocateChannels, "Mix_AllocateChannels", missing);
            lib.Bind(mixer.HaltChannel, "Mix_HaltChannel", missing);
            lib.Bind(mixer.CloseAudio, "Mix_CloseAudio", missing);
            lib.Bind(mixer.QuickLoad_RAW, "Mix_QuickLoad_RAW", missing);
            lib.Bind(mixer.PlayChannelTimed, "Mix_PlayChannelTimed", missing);
            lib.Bind(mixer.Volume, "Mix_Volume", missing);
            lib.Bind(mixer.Playing, "Mix_Playing", missing);
            lib.Bind(mixer.Pause, "Mix_Pause", missing);
            lib.Bind(mixer.Resume, "Mix_Resume", missing);
            lib.Bind(mixer.ExpireChannel, "Mix_ExpireChannel", missing);
        });
    return loaded;
}

// Only after Open succeeded, which loaded the library.
const MixerLibrary& Mixer() {
    return LoadMixer().value();
}

}  // namespace


// A clip converted to the device's format, as SDL_mixer plays it.
struct MixerAudioBackend::Chunk {
    std::weak_ptr<const AudioClip> clip;
    // SDL_mixer plays straight from these bytes without copying them, so they must stay in place
    // until the chunk is freed. The destructor body frees the chunk before this member goes.
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk != nullptr) {
            Mixer().FreeChunk(chunk);
        }
    }
};

struct MixerAudioBackend::AudioSubsystem {
    AudioSubsystem() = default;
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;
    ~AudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open() {
    auto audio = StartAudio();
    if (!audio) {
        return Result<std::unique_ptr<MixerAudioBackend>>::Failure(audio.error());
    }
    return OpenDevice(std::move(audio).value());
}

Result<std::shared_ptr<MixerAudioBackend::AudioSubsystem>> MixerAudioBackend::StartAudio() {
    using R = Result<std::shared_ptr<AudioSubsystem>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return R::Failure(std::string("cannot start audio: ") + SDL_GetError());
    }
    // Made only after SDL_InitSubSystem succeeded, so the quit in its destructor pairs with
    // exactly one start.
    return std::make_shared<AudioSubsystem>();
}

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::OpenDevice(std::shared_ptr<AudioSubsystem> audio) {
    using R = Result<std::unique_ptr<MixerAudioBackend>>;
    auto noDevice = [] {
        // The message is copied before SDL_AudioQuit, which could change SDL's error text.
        std::string error = std::string("cannot open the sound device: ") + SDL_GetError();
        // SDL's audio drivers stop here, where nothing waits on them: the device watcher of ALSA
        // takes up to a tenth of a second to notice. The subsystem's count drops later with its
        // last holder, and finds the drivers stopped.
        SDL_AudioQuit();
        return R::Failure(error);
    };
    // A device to play on first: without one (a server, a virtual display) the mixer and the
    // several dozen libraries it brings are never loaded.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        return noDevice();
    }
    // The trial device is closed first, since some systems let a device be opened just once at a
    // time.
    SDL_CloseAudioDevice(device);
    if (const Result<MixerLibrary>& mixer = LoadMixer(); !mixer) {
        return R::Failure("cannot play sound: " + mixer.error());
    }
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        return noDevice();
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may have opened with other settings than those asked for; ChunkFor converts to
    // the ones read here.
    Mixer().QuerySpec(&freq, &format, &channels);
    Mixer().AllocateChannels(32);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(audio), freq, format, channels));
}

// channelOwner_ starts with 32 entries to match the AllocateChannels(32) in OpenDevice; 0 marks a
// channel without an owner.
MixerAudioBackend::MixerAudioBackend(std::shared_ptr<AudioSubsystem> audio, int frequency, unsigned short format,
                                     int channels)
    : audio_(std::move(audio)), frequency_(frequency), format_(format), channels_(channels), channelOwner_(32, 0) {}

MixerAudioBackend::~MixerAudioBackend() {
    // The order matters: silence the channels, free the chunks they were reading while the mixer
    // is still open, then close it. audio_ is released after this body, so SDL audio outlasts the
    // mixer.
    Mixer().HaltChannel(-1);
    chunks_.clear();
    Mixer().CloseAudio();
}

double MixerAudioBackend::Now() const {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

MixerAudioBackend::Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    // Keyed by clip id, so a clip is converted once however many voices play it. Failures are not
    // stored and are tried again at the next start.
    if (auto it = chunks_.find(clip->id()); it != chunks_.end()) {
        return it->second.get();
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                          format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        return nullptr;
    }
    const std::size_t inBytes = clip->samples().size() * 2;
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    // SDL_ConvertAudio works in place and may need len_mult times the input while it runs: 2000
    // bytes with a len_mult of 4 get a buffer of 8004.
    c->data.resize(inBytes * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1) + 4);
    if (inBytes > 0) {
        std::memcpy(c->data.data(), clip->samples().data(), inBytes);
    }
    std::size_t outBytes = inBytes;
    if (cvt.needed != 0) {
        cvt.buf = c->data.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Cut to the real length before QuickLoad_RAW takes the pointer, because a later resize could
    // move the data. An empty clip becomes four zero bytes.
    c->data.resize(std::max<std::size_t>(outBytes, 4));  // SDL_mixer refuses an empty chunk
    c->chunk = Mixer().QuickLoad_RAW(c->data.data(), static_cast<Uint32>(c->data.size()));
    if (c->chunk == nullptr) {
        return nullptr;
    }
    // The map owns the chunk through a unique_ptr, so this pointer stays good when the map grows,
    // until Tick drops the entry.
    Chunk* raw = c.get();
    chunks_[clip->id()] = std::move(c);
    return raw;
}

// Does not touch the owner entry: the caller must set channelOwner_[v.channel] to the voice's id
// afterwards, or Live will not find the voice. On false, v is unchanged.
bool MixerAudioBackend::StartChannel(Voice& v) {
    Chunk* c = ChunkFor(v.clip);
    if (c == nullptr) {
        return false;
    }
    // The first -1 takes any free channel, the loop count is -1 for endless or 0 for one pass, and
    // the last -1 sets no time limit.
    int ch = Mixer().PlayChannelTimed(-1, c->chunk, v.loop ? -1 : 0, -1);
    if (ch < 0) {
        // Every channel busy: make more and try once again.
        const int more = static_cast<int>(channelOwner_.size()) * 2;
        Mixer().AllocateChannels(more);
        channelOwner_.resize(static_cast<std::size_t>(more), 0);
        ch = Mixer().PlayChannelTimed(-1, c->chunk, v.loop ? -1 : 0, -1);
        if (ch < 0) {
            return false;
        }
    }
    if (static_cast<std::size_t>(ch) >= channelOwner_.size()) {
        channelOwner_.resize(static_cast<std::size_t>(ch) + 1, 0);
    }
    v.channel = ch;
    // loop is what the caller wants, looping is how the channel was really started; SetLoop and
    // Tick act on the difference.
    v.looping = v.loop;
    v.paused = false;
    v.startedAt = Now();
    // A channel keeps the volume of the sound it played before, so it is set again at each start.
    ApplyVolume(v);
    return true;
}

void MixerAudioBackend::ApplyVolume(const Voice& v) const {
    if (v.channel >= 0) {
        // With volume 0.5, master 0.5 and SDL_mixer's maximum of 128, the channel gets 32.
        Mixer().Volume(v.channel, static_cast<int>(std::lround(v.volume * master_ * MIX_MAX_VOLUME)));
    }
}

const MixerAudioBackend::Voice* MixerAudioBackend::Live(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return nullptr;
    }
    const Voice& v = it->second;
    // Channels are reused: if voice 5 ended on channel 3 and voice 9 now plays there, the owner is
    // 9 and voice 5 is not live. SDL_mixer reports a paused channel as playing, so paused voices
    // stay live.
    if (v.channel < 0 || channelOwner_[static_cast<std::size_t>(v.channel)] != id ||
        Mixer().Playing(v.channel) == 0) {
        return nullptr;
    }
    return &v;
}

MixerAudioBackend::Voice* MixerAudioBackend::Live(VoiceId id) {
    return const_cast<Voice*>(static_cast<const MixerAudioBackend*>(this)->Live(id));
}

VoiceId MixerAudioBackend::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    Voice v;
    v.clip = std::move(clip);
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    if (!StartChannel(v)) {
        return 0;
    }
    VoiceId id = next_++;
    channelOwner_[static_cast<std::size_t>(v.channel)] = id;
    voices_[id] = std::move(v);
    return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Live(voice)) {
        Mixer().HaltChannel(v->channel);
        channelOwner_[static_cast<std::size_t>(v->channel)] = 0;
    }
    // Erased even when not live, so a voice that has ended but waits for Tick to loop it doesn't
    // start again.
    voices_.erase(voice);
}

void MixerAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Live(voice); v != nullptr && !v->paused) {
        Mixer().Pause(v->channel);
        v->paused = true;
        v->pausedAt = Now();
    }
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (Voice* v = Live(voice); v != nullptr && v->paused) {
        Mixer().Resume(v->channel);
        v->paused = false;
        // Moves the start forward by the time paused: started at 10 s, paused at 12 and resumed at
        // 15 gives 13, so the position is still 2 s.
        v->startedAt += Now() - v->pausedAt;
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    // Looks in voices_ rather than Live, so a voice waiting for its looped restart keeps the new
    // volume for StartChannel to apply.
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
        if (Live(voice) != nullptr) {
            ApplyVolume(it->second);
        }
    }
}

void MixerAudioBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Live(voice);
    if (v == nullptr || v->loop == loop) {
        return;
    }
    v->loop = loop;
    // SDL_mixer fixes a channel's loop count when it starts.
    if (loop && v->looping) {
        Mixer().ExpireChannel(v->channel, -1);  // cancels the end set by an earlier SetLoop(false)
    } else if (loop) {
        if (!v->paused && Now() - v->startedAt < 0.1) {
            // Just started (play, then set looping, in one frame): start again looped.
            Mixer().HaltChannel(v->channel);
            // Cleared first, because the restart may land on another channel.
            channelOwner_[static_cast<std::size_t>(v->channel)] = 0;
            if (StartChannel(*v)) {
                channelOwner_[static_cast<std::size_t>(v->channel)] = voice;
            } else {
                voices_.erase(voice);
            }
        }
        // Otherwise Tick starts it again looped when this pass ends.
    } else if (v->looping) {
        const double length = v->clip->length();
        const double elapsed = (v->paused ? v->pausedAt : Now()) - v->startedAt;
        // The pass under way is played out: a 2 s clip at 5.5 s elapsed is 1.5 s into its pass, so
        // it ends in 500 ms.
        const double left = length > 0 ? length - std::fmod(elapsed, length) : 0.0;
        // At least 1, since an expiry of 0 would cancel the limit and let the loop run on.
        Mixer().ExpireChannel(v->channel, std::max(1, static_cast<int>(left * 1000.0)));
    }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Live(voice);
    return v != nullptr && !v->paused;
}

bool MixerAudioBackend::IsPaused(VoiceId voice) const {
    const Voice* v = Live(voice);
    return v != nullptr && v->paused;
}

float MixerAudioBackend::GetTime(VoiceId voice) const {
    const Voice* v = Live(voice);
    if (v == nullptr) {
        return 0.0f;
    }
    const double length = v->clip->length();
    const double elapsed = (v->paused ? v->pausedAt : Now()) - v->startedAt;
    // For a looping voice the time wraps at the clip's length; an empty clip gives 0 and avoids
    // fmod by zero.
    return static_cast<float>(length > 0 ? std::fmod(std::max(0.0, elapsed), length) : 0.0);
}

float MixerAudioBackend::GetVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    // The voice's own volume, without the master; an ended voice gives 0 even before Tick removes
    // it.
    return it != voices_.end() && Live(voice) != nullptr ? it->second.volume : 0.0f;
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, v] : voices_) {
        if (Live(id) != nullptr) {
            ApplyVolume(v);
        }
    }
}

void MixerAudioBackend::StopAll() {
    Mixer().HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
    // Emptying the map also drops waiting loop restarts. Converted chunks stay for the next Play.
    voices_.clear();
}

void MixerAudioBackend::Tick(float) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const VoiceId id = it->first;
        Voice& v = it->second;
        if (Live(id) != nullptr) {
            ++it;
            continue;
        }
        // StartChannel sets looping, so a voice gets here once per request; if no channel can be
        // started, it falls through and is erased.
        if (v.loop && !v.looping && StartChannel(v)) {
            // Asked to loop while playing once: the next pass starts now, looped.
            channelOwner_[static_cast<std::size_t>(v.channel)] = id;
            ++it;
            continue;
        }
        // Cleared only if still this voice's, as a newer voice may have taken the channel.
        if (v.channel >= 0 && channelOwner_[static_cast<std::size_t>(v.channel)] == id) {
            channelOwner_[static_cast<std::size_t>(v.channel)] = 0;
        }
        it = voices_.erase(it);
    }
    // Converted clips whose clip is gone and that no voice plays.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // Voices hold their clip by shared_ptr, so an expired clip has no voice left. The loop
        // above runs first, so a clip released by its last voice is dropped in the same Tick.
        if (it->second->clip.expired()) {
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
