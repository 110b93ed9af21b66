#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <mpg123.h>

#include <atomic>
#include <cstring>
#include <mutex>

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

Result<std::shared_ptr<const AudioClip>> AudioClip::DecodeMp3(std::string name, std::string_view bytes) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });  // required before libmpg123 1.27, harmless since
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(mpg123_new(nullptr, &err), mpg123_delete);
    auto fail = [&](const std::string& what) {
        return R::Failure("audio clip '" + name + "': " + what + " (" +
                          (mh ? mpg123_strerror(mh.get()) : mpg123_plain_strerror(err)) + ")");
    };
    if (!mh) {
        return fail("cannot start the MP3 decoder");
    }
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Signed 16-bit output at the stream's own rate and channel count.
    mpg123_format_none(mh.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(mh.get()) != MPG123_OK ||
        mpg123_feed(mh.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK) {
        return fail("cannot read MP3 data");
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<std::int16_t> samples;
    std::vector<unsigned char> chunk(16384);
    for (;;) {
        std::size_t done = 0;
        int rc = mpg123_read(mh.get(), chunk.data(), chunk.size(), &done);
        if (rc == MPG123_NEW_FORMAT) {
            mpg123_getformat(mh.get(), &rate, &channels, &encoding);
        } else if (rc != MPG123_OK && rc != MPG123_NEED_MORE && rc != MPG123_DONE) {
            return fail("not a readable MP3 stream");
        }
        const std::size_t at = samples.size();
        samples.resize(at + done / 2);
        std::memcpy(samples.data() + at, chunk.data(), (done / 2) * 2);
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            break;  // everything fed has been decoded
        }
    }
    if (channels == 0 || samples.empty()) {
        return R::Failure("audio clip '" + name + "': no MP3 frames found");
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return FromSamples(std::move(name), std::move(samples), static_cast<int>(rate), channels);
}

}  // namespace engine
