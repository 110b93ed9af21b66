#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// A decoded sound: interleaved signed 16-bit samples at a sample rate. Immutable once made.
class AudioClip {
public:
    // `samples` interleaved by channel; channels 1 or 2, frequency 1..384000 Hz.
    static Result<std::shared_ptr<const AudioClip>> FromSamples(std::string name,
                                                                std::vector<std::int16_t> samples,
                                                                int frequency, int channels);
    // Any WAV that SDL reads (PCM 8/16/32-bit, float, ADPCM); converted to 16-bit.
    static Result<std::shared_ptr<const AudioClip>> DecodeWav(std::string name, std::string_view bytes);
    // An MPEG audio stream (MP3; layers I and II too) through libmpg123, decoded to 16-bit at
    // its own rate; mono stays mono, anything else becomes stereo.
    static Result<std::shared_ptr<const AudioClip>> DecodeMp3(std::string name, std::string_view bytes);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    // Length in seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Never reused within a process.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels);

    std::string name_;
    std::vector<std::int16_t> samples_;
    int frequency_;
    int channels_;
    std::uint64_t id_;
};

}  // namespace engine
