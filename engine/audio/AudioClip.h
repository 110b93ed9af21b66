#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// A sound: interleaved signed 16-bit samples at a sample rate. Immutable once made. A plain PCM or
// float WAV keeps its file's sample data and converts it on the first call of samples(): its
// length is known from the header, and a run that never plays it (headless) never converts it.
class AudioClip {
public:
    // `samples` interleaved by channel; channels 1 or 2, frequency 1..384000 Hz.
    static Result<std::shared_ptr<const AudioClip>> FromSamples(std::string name,
                                                                std::vector<std::int16_t> samples,
                                                                int frequency, int channels);
    // Any WAV that SDL reads (PCM 8/16/32-bit, float, ADPCM); converted to 16-bit.
    static Result<std::shared_ptr<const AudioClip>> DecodeWav(std::string name, std::string bytes);
    // An MPEG audio stream (MP3; layers I and II too) through libmpg123, decoded to 16-bit at
    // its own rate; mono stays mono, anything else becomes stereo.
    static Result<std::shared_ptr<const AudioClip>> DecodeMp3(std::string name, std::string_view bytes);

    // The longest sound the decoders make: a WAV or MP3 longer than this is refused, before its
    // samples are converted or as soon as its decoded samples pass it. Outside bytes can claim
    // hours in a few kilobytes; no sound of the game lasts minutes.
    static constexpr int kDefaultMaxSeconds = 600;
    static int maxSeconds();
    // Values below 1 are taken as 1.
    static void SetMaxSeconds(int seconds);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    std::int64_t frames() const { return frames_; }
    // Length in seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<std::int16_t>& samples() const;
    // Never reused within a process.
    std::uint64_t id() const { return id_; }

private:
    // WAV sample data still in its file's format, converted by samples().
    struct Unconverted {
        std::string file;
        std::size_t offset = 0;
        std::size_t size = 0;
        std::uint16_t format = 0;  // the sound library's code of the sample format
    };

    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);
    AudioClip(std::string name, Unconverted data, std::int64_t frames, int frequency, int channels);
    void Convert() const;

    std::string name_;
    mutable std::once_flag converted_;
    mutable Unconverted unconverted_;
    mutable std::vector<std::int16_t> samples_;
    std::int64_t frames_;
    int frequency_;
    int channels_;
    std::uint64_t id_;
};

}  // namespace engine
