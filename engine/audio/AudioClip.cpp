/*
 * Turns WAV and MP3 bytes into clips of interleaved signed 16-bit samples in the machine's byte
 * order. DecodeWav first tries ReadPlainWav, which reads only the chunk headers; such a clip keeps
 * the file's bytes and converts them on the first samples() call. Other WAV files go through SDL's
 * loader and MP3 data through libmpg123; both are decoded at once and end in FromSamples, which
 * checks channels, rate and sample count. The decoders apply the length limit before they make a
 * clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace engine {
namespace {

// Atomic, so clips made on different threads get different ids. Counting starts at 1.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

std::atomic<int>& MaxSecondsSetting() {
    static std::atomic<int> seconds{AudioClip::kDefaultMaxSeconds};
    return seconds;
}

// The error when `frames` at `frequency` last longer than the setting allows; empty when not.
std::string TooLong(const std::string& name, std::uint64_t frames, long frequency) {
    const int limit = AudioClip::maxSeconds();
    // Multiplying keeps the limit exact: 10 seconds at 44,100 Hz allow 441,000 frames and refuse
    // 441,001. A rate of zero or less passes here and is refused later by FromSamples.
    if (frequency <= 0 || frames <= static_cast<std::uint64_t>(limit) * static_cast<std::uint64_t>(frequency)) {
        return {};
    }
    return "audio clip '" + name + "': longer than the limit of " + std::to_string(limit) + " seconds";
}

// memcpy with a null pointer is undefined even for no bytes, and an empty vector's data() may be.
void CopyBytes(void* to, const void* from, std::size_t count) {
    if (count > 0) {
        std::memcpy(to, from, count);
    }
}

// Little-endian whatever the host's order or the alignment: the bytes 44 AC 00 00 give 0xAC44,
// which is 44,100. The unsigned char casts stop bytes above 0x7F from spreading their sign. The
// caller makes sure that four bytes are there.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t ReadU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The layout of a WAV whose samples SDL only needs to convert, not decode: integer PCM of 8, 16
// or 32 bits or 32-bit float, one or two channels, all its sample data present.
struct PlainWav {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int frequency = 0;
    // Counted from the start of the file, so it stays right when the string holding the file is
    // moved.
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    std::int64_t frames = 0;
};

// An empty result means "not plain", not "broken": DecodeWav then gives the same bytes to SDL.
std::optional<PlainWav> ReadPlainWav(std::string_view b) {
    // The size in the RIFF header is not looked at; the walk below is bounded by the bytes really
    // held.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    std::optional<PlainWav> wav;
    bool haveFormat = false;
    std::size_t blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t size = ReadU32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the string, so the subtraction cannot wrap.
        if (size > b.size() - body) {
            return std::nullopt;  // a cut-off chunk: left to the full reader
        }
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk.
            if (size < 16) {
                return std::nullopt;
            }
            const std::uint16_t tag = ReadU16(b, body);
            const int channels = ReadU16(b, body + 2);
            const std::uint32_t frequency = ReadU32(b, body + 4);
            blockAlign = ReadU16(b, body + 12);
            const int bits = ReadU16(b, body + 14);
            PlainWav plain;
            if (tag == 1 && bits == 8) {
                plain.format = AUDIO_U8;
            } else if (tag == 1 && bits == 16) {
                plain.format = AUDIO_S16LSB;
            } else if (tag == 1 && bits == 32) {
                plain.format = AUDIO_S32LSB;
            } else if (tag == 3 && bits == 32) {
                plain.format = AUDIO_F32LSB;
            } else {
                return std::nullopt;
            }
            // This route does not pass through FromSamples, so the same channel and rate limits
            // are applied here. Block alignment must match exactly, 4 for 16-bit stereo, which
            // also rules out a zero divisor in the data branch.
            if ((channels != 1 && channels != 2) || frequency == 0 || frequency > 384000 ||
                blockAlign != static_cast<std::size_t>(channels * bits / 8)) {
                return std::nullopt;
            }
            plain.channels = channels;
            plain.frequency = static_cast<int>(frequency);
            wav = plain;
            haveFormat = true;
        } else if (id == "data") {
            // Without a format there is neither a frame size to divide by nor a layout to fill in.
            if (!haveFormat) {
                return std::nullopt;
            }
            wav->dataOffset = body;
            // A trailing part of a frame is left out: 1,003 bytes at 4 per frame become 1,000
            // bytes and 250 frames.
            wav->dataSize = size - size % blockAlign;
            wav->frames = static_cast<std::int64_t>(wav->dataSize / blockAlign);
            return wav;
        }
        // Chunks are padded to an even length: a body at 20 with 5 bytes puts the next chunk at
        // 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// SDL reserves what a chunk claims before it finds the file shorter, and then keeps the whole
// frames there are: a last chunk that claims more bytes than follow is cut to them first, so a
// few bytes claiming gigabytes cost nothing and read the same. SDL also reads a file that lacks
// its RIFF header and starts at "WAVE".
void ClampLastChunk(std::string& b) {
    // The first chunk follows the 12-byte RIFF header or the bare "WAVE"; for other data the start
    // is the end of the string, so the loop does not run.
    const std::size_t first = b.starts_with("RIFF") ? 12 : b.starts_with("WAVE") ? 4 : b.size();
    for (std::size_t at = first; at + 8 <= b.size();) {
        const std::size_t size = ReadU32(b, at + 4);
        const std::size_t body = at + 8;
        if (size > b.size() - body) {
            // If a chunk claims 4,000,000,000 bytes and 100 follow, its size field becomes 100,
            // written low byte first as ReadU32 reads it. The cast loses nothing, since the held
            // count is below a 32-bit size.
            const auto held = static_cast<std::uint32_t>(b.size() - body);
            for (int i = 0; i < 4; ++i) {
                b[at + 4 + static_cast<std::size_t>(i)] = static_cast<char>((held >> (8 * i)) & 0xFF);
            }
            return;
        }
        at = body + size + (size & 1);
    }
}

}  // namespace

// The samples are final here, so the empty call_once uses up the flag and keeps samples() from
// running Convert over them. The frame count is taken from samples_, which therefore has to be
// declared before frames_. The channel count must not be zero.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels),
      frequency_(frequency),
      channels_(channels),
      id_(NextClipId()) {
    std::call_once(converted_, [] {});
}

// For data ReadPlainWav has described: the flag stays unused, so the first samples() call
// converts.
AudioClip::AudioClip(std::string name, Unconverted data, std::int64_t frames, int frequency, int channels)
    : name_(std::move(name)),
      unconverted_(std::move(data)),
      frames_(frames),
      frequency_(frequency),
      channels_(channels),
      id_(NextClipId()) {}

// The first caller converts; others that arrive meanwhile wait and then see the finished vector.
// Later calls only return it.
const std::vector<std::int16_t>& AudioClip::samples() const {
    std::call_once(converted_, [this] { Convert(); });
    return samples_;
}

// Runs at most once, under the flag in samples(). Moving the file's bytes into a local frees them
// on every way out. No error can be returned from here, so a failed conversion is logged and
// leaves zeros of the full length, which keeps frames_ true.
void AudioClip::Convert() const {
    Unconverted data = std::move(unconverted_);
    const std::size_t count = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    // Taken after the move, since moving a string may change where its characters lie.
    const char* source = data.file.data() + data.offset;
    if (count == 0) {
        return;  // nothing to convert; SDL refuses an empty buffer
    }
    // On a little-endian machine this is the usual 16-bit WAV, which needs only a copy.
    if (data.format == AUDIO_S16SYS) {
        samples_.resize(count);
        CopyBytes(samples_.data(), source, count * 2);
        return;
    }
    SDL_AudioCVT cvt;
    // Rate and channels are the same on both sides, so only the sample format changes and the
    // sample count stays.
    if (SDL_BuildAudioCVT(&cvt, data.format, static_cast<Uint8>(channels_), frequency_, AUDIO_S16SYS,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error("audio clip '" + name_ + "': cannot convert its samples (" + SDL_GetError() + "); it plays silence");
        samples_.assign(count, 0);
        return;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1,000 bytes of 8-bit
    // sound end as 2,000. len_mult gives that factor.
    std::vector<Uint8> work(data.size * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    CopyBytes(work.data(), source, data.size);
    cvt.buf = work.data();
    // Fits an int because DecodeWav lets only files of up to INT32_MAX bytes take this route.
    cvt.len = static_cast<int>(data.size);
    if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("audio clip '" + name_ + "': cannot convert its samples (" + SDL_GetError() + "); it plays silence");
        samples_.assign(count, 0);
        return;
    }
    // Zeroed first, so a result shorter than expected ends in silence; the minimum keeps a longer
    // one from running past the vector.
    samples_.assign(count, 0);
    CopyBytes(samples_.data(), work.data(), std::min(count * 2, static_cast<std::size_t>(cvt.len_cvt)));
}

int AudioClip::maxSeconds() {
    return MaxSecondsSetting().load();
}

// At least 1, so the limit cast to unsigned in TooLong is always positive. Clips already made are
// not affected.
void AudioClip::SetMaxSeconds(int seconds) {
    MaxSecondsSetting().store(std::max(seconds, 1));
}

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
    // Samples are interleaved, so 5 of them cannot be stereo. An empty list passes and gives a
    // clip of zero frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return R::Failure("audio clip '" + name + "': sample count does not fit the channel count");
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

Result<std::shared_ptr<const AudioClip>> AudioClip::DecodeWav(std::string name, std::string bytes) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    if (bytes.size() <= static_cast<std::size_t>(INT32_MAX)) {
        if (std::optional<PlainWav> plain = ReadPlainWav(bytes)) {
            if (std::string error = TooLong(name, static_cast<std::uint64_t>(plain->frames), plain->frequency);
                !error.empty()) {
                return R::Failure(error);
            }
            // The error text above needs the name and the parse needs the bytes, so both are moved
            // only now.
            Unconverted data{std::move(bytes), plain->dataOffset, plain->dataSize, plain->format};
            return std::shared_ptr<const AudioClip>(
                new AudioClip(std::move(name), std::move(data), plain->frames, plain->frequency, plain->channels));
        }
    }
    ClampLastChunk(bytes);
    // SDL reads straight from this string without copying it, so the string has to stay unchanged
    // until the load is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        return R::Failure("audio clip '" + name + "': " + SDL_GetError());
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the reader, also on failure. The buffer it hands back belongs to SDL,
    // so each exit before the copy below has to free it.
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) {
        return R::Failure("audio clip '" + name + "': not a readable WAV file (" + SDL_GetError() + ")");
    }
    // Sources with more than two channels are mixed down to stereo by the conversion.
    const int channels = spec.channels >= 2 ? 2 : 1;
    // Measured on the source, before any mixing: six channels of 16 bits make 12 bytes, so 120,000
    // bytes are 10,000 frames. An overlong file is thus refused before the work buffer is
    // allocated.
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * std::max<std::size_t>(spec.channels, 1);
    if (std::string error = TooLong(name, length / std::max<std::size_t>(frameBytes, 1), spec.freq); !error.empty()) {
        SDL_FreeWAV(buffer);
        return R::Failure(error);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        return R::Failure("audio clip '" + name + "': unsupported sample format (" + SDL_GetError() + ")");
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    CopyBytes(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        return R::Failure("audio clip '" + name + "': cannot convert samples (" + SDL_GetError() + ")");
    }
    // SDL_ConvertAudio fills in len_cvt; when no conversion was needed, the loaded length holds
    // instead.
    const std::size_t outBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> samples(outBytes / 2);
    CopyBytes(samples.data(), work.data(), samples.size() * 2);
    // Drops an incomplete last frame, which FromSamples would refuse: 5 stereo samples become 4.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return FromSamples(std::move(name), std::move(samples), spec.freq, channels);
}

namespace {

// The header renames some functions (mpg123_param is mpg123_param2): bind the name it means.
#define ENGINE_MPG123_NAME2(name) #name
// The # operator takes its argument unexpanded, so this outer macro expands the name first and the
// inner one quotes it.
#define ENGINE_MPG123_NAME(name) ENGINE_MPG123_NAME2(name)

// libmpg123 is opened with the first MP3 clip, not linked: the shipped sounds are WAV, and a linked
// decoder costs every start its loading (see engine/base/SharedLibrary.h).
struct Mpg123Library {
    // The types come from the header's own declarations, so calls through the table are checked
    // like direct ones. The pointers are null until LoadMpg123 binds them.
    decltype(&mpg123_init) init = nullptr;
    decltype(&mpg123_new) make = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_strerror) strerror = nullptr;
    decltype(&mpg123_plain_strerror) plain_strerror = nullptr;
    decltype(&mpg123_param) param = nullptr;
    decltype(&mpg123_format_none) format_none = nullptr;
    decltype(&mpg123_rates) rates = nullptr;
    decltype(&mpg123_format) format = nullptr;
    decltype(&mpg123_open_feed) open_feed = nullptr;
    decltype(&mpg123_feed) feed = nullptr;
    decltype(&mpg123_read) read = nullptr;
    decltype(&mpg123_getformat) getformat = nullptr;
};

// Opened and started once (any thread); the error names the file or the functions it lacks.
const Result<Mpg123Library>& LoadMpg123() {
    // A static local is initialised once even when threads race for it. A failure is kept as well,
    // so a library that did not load is not tried again in this process.
    static const Result<Mpg123Library> loaded = []() -> Result<Mpg123Library> {
        Result<Mpg123Library> mpg = SharedLibrary::OpenTable<Mpg123Library>(
            ENGINE_MPG123_LIBRARY, [](const SharedLibrary& lib, Mpg123Library& table, std::string& missing) {
                lib.Bind(table.init, ENGINE_MPG123_NAME(mpg123_init), missing);
                lib.Bind(table.make, ENGINE_MPG123_NAME(mpg123_new), missing);
                lib.Bind(table.destroy, ENGINE_MPG123_NAME(mpg123_delete), missing);
                lib.Bind(table.strerror, ENGINE_MPG123_NAME(mpg123_strerror), missing);
                lib.Bind(table.plain_strerror, ENGINE_MPG123_NAME(mpg123_plain_strerror), missing);
                lib.Bind(table.param, ENGINE_MPG123_NAME(mpg123_param), missing);
                lib.Bind(table.format_none, ENGINE_MPG123_NAME(mpg123_format_none), missing);
                lib.Bind(table.rates, ENGINE_MPG123_NAME(mpg123_rates), missing);
                lib.Bind(table.format, ENGINE_MPG123_NAME(mpg123_format), missing);
                lib.Bind(table.open_feed, ENGINE_MPG123_NAME(mpg123_open_feed), missing);
                lib.Bind(table.feed, ENGINE_MPG123_NAME(mpg123_feed), missing);
                lib.Bind(table.read, ENGINE_MPG123_NAME(mpg123_read), missing);
                lib.Bind(table.getformat, ENGINE_MPG123_NAME(mpg123_getformat), missing);
            });
        if (mpg) {
            mpg.value().init();  // required before libmpg123 1.27, harmless since
        }
        return mpg;
    }();
    return loaded;
}

#undef ENGINE_MPG123_NAME
#undef ENGINE_MPG123_NAME2

}  // namespace

Result<std::shared_ptr<const AudioClip>> AudioClip::DecodeMp3(std::string name, std::string_view bytes) {
    using R = Result<std::shared_ptr<const AudioClip>>;
    const Result<Mpg123Library>& loaded = LoadMpg123();
    if (!loaded) {
        return R::Failure("audio clip '" + name + "': cannot start the MP3 decoder (" + loaded.error() + ")");
    }
    const Mpg123Library& mpg = loaded.value();
    int err = MPG123_OK;
    // The deleter comes from the table and is not called for a null handle.
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> mh(mpg.make(nullptr, &err), mpg.destroy);
    // With a handle the library can describe its last error; without one only the code from the
    // failed creation is left.
    auto fail = [&](const std::string& what) {
        return R::Failure("audio clip '" + name + "': " + what + " (" +
                          (mh ? mpg.strerror(mh.get()) : mpg.plain_strerror(err)) + ")");
    };
    if (!mh) {
        return fail("cannot start the MP3 decoder");
    }
    mpg.param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Signed 16-bit output at the stream's own rate and channel count.
    mpg.format_none(mh.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg.rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg.format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    // The whole file is fed in one go, so a later MPG123_NEED_MORE means the end of the data, not
    // a wait for more.
    if (mpg.open_feed(mh.get()) != MPG123_OK ||
        mpg.feed(mh.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK) {
        return fail("cannot read MP3 data");
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<std::int16_t> samples;
    std::vector<unsigned char> chunk(16384);
    for (;;) {
        std::size_t done = 0;
        int rc = mpg.read(mh.get(), chunk.data(), chunk.size(), &done);
        // A stream announces its format this way before its first samples, which sets the rate and
        // channels used for the count below.
        if (rc == MPG123_NEW_FORMAT) {
            mpg.getformat(mh.get(), &rate, &channels, &encoding);
        } else if (rc != MPG123_OK && rc != MPG123_NEED_MORE && rc != MPG123_DONE) {
            return fail("not a readable MP3 stream");
        }
        if (done >= 2) {
            const std::size_t at = samples.size();
            // A full chunk of 16,384 bytes is 8,192 samples or 4,096 stereo frames. Checking each
            // chunk before the vector grows ends an overlong stream soon after the limit, not
            // after all of it is decoded.
            const std::size_t frames = (at + done / 2) / static_cast<std::size_t>(std::max(channels, 1));
            if (std::string error = TooLong(name, frames, rate); !error.empty()) {
                return R::Failure(error);
            }
            samples.resize(at + done / 2);
            std::memcpy(samples.data() + at, chunk.data(), (done / 2) * 2);
        }
        // Tested after the copy, because the last read can deliver samples together with either of
        // these codes.
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            break;  // everything fed has been decoded
        }
    }
    // Data in which no frame was found ends here with channels still 0, which also keeps the
    // remainder below from dividing by zero.
    if (channels == 0 || samples.empty()) {
        return R::Failure("audio clip '" + name + "': no MP3 frames found");
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return FromSamples(std::move(name), std::move(samples), static_cast<int>(rate), channels);
}

}  // namespace engine
