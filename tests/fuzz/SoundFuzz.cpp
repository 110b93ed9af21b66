// Fuzz target: sound clips, WAV and MP3, through the loader that tells them apart and through
// each decoder directly. Any bytes make a clip or an error; a clip's samples match its length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void Check(const engine::Result<std::shared_ptr<const engine::AudioClip>>& clip) {
    if (!clip) {
        return;
    }
    const engine::AudioClip& c = *clip.value();
    if (c.samples().size() != static_cast<std::size_t>(c.frames()) * static_cast<std::size_t>(c.channels()) ||
        c.length() > static_cast<float>(engine::AudioClip::maxSeconds()) + 1.0f) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(engine::AudioClipFromBytes("fuzz.wav", bytes));
    Check(engine::AudioClip::DecodeWav("fuzz", std::string(bytes)));
    Check(engine::AudioClip::DecodeMp3("fuzz", bytes));
    return 0;
}
