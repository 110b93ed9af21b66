#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace engine {
namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frequency_(frequency),
      channels_(channels),
      id_(NextClipId()) {}

Result<std::shared_ptr<const AudioClip>> AudioClip::FromSamples(std::string name,
                                                                std::vector<std::int16_t> samples,
                                                                int frequency, int channels) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    if (channels != 1 && channels != 2) {
        return R::Failure("audio clip '" + name + "': " + std::to_string(channels) +
                          " channels (1 or 2 supported)");
    }
    if (frequency <= 0 || frequency > 384000) {
        return R::Failure("audio clip '" + name + "': sample rate " + std::to_string(frequency) +
                          " is out of range");
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return R::Failure("audio clip '" + name + "': sample count does not fit the channel count");
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

Result<std::shared_ptr<const AudioClip>> AudioClip::DecodeWav(std::string name, std::string_view bytes) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return R::Failure("audio clip '" + name + "': " + SDL_GetError());
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) {
        return R::Failure("audio clip '" + name + "': not a readable WAV file (" + SDL_GetError() + ")");
    }
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        return R::Failure("audio clip '" + name + "': unsupported sample format (" + SDL_GetError() + ")");
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        return R::Failure("audio clip '" + name + "': cannot convert samples (" + SDL_GetError() + ")");
    }
    const std::size_t outBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> samples(outBytes / 2);
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return FromSamples(std::move(name), std::move(samples), spec.freq, channels);
}

}  // namespace engine
