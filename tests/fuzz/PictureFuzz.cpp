// Fuzz target: pictures, through the texture's own decode paths (at once, deferred to the
// first read of the pixels, deferred straight into an upload buffer as the renderer does, and
// in steps down the image as the renderer decodes an atlas while drawing it). Any bytes decode
// or are refused with an error, in time in proportion to their size and in memory bounded by
// the size limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto now = engine::Texture::Decode(bytes, "fuzz.png");
    if (now && (now.value()->width() > engine::Texture::kMaxSide || now.value()->height() > engine::Texture::kMaxSide)) {
        std::abort();  // the limit holds for whatever decodes
    }
    if (auto later = engine::Texture::DecodeWhenNeeded(bytes, "fuzz.png")) {
        const engine::Texture& t = *later.value();
        const std::size_t expected = static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4;
        if (t.pixels().size() != expected) {
            std::abort();  // a deferred texture always has the pixels its header promised
        }
    }
    if (auto upload = engine::Texture::DecodeWhenNeeded(bytes, "fuzz.png")) {
        const engine::Texture& t = *upload.value();
        const std::size_t pitch = static_cast<std::size_t>(t.width()) * 4 + 4;  // padded rows
        std::vector<std::uint8_t> buffer(pitch * static_cast<std::size_t>(t.height()));
        t.CopyPixelsTo(buffer.data(), pitch, engine::Png::ChannelOrder::Bgra);
        if (t.pixelsHeld()) {
            std::abort();  // an upload straight from the bytes keeps no pixels of its own
        }
    }
    if (auto steps = engine::Texture::DecodeWhenNeeded(bytes, "fuzz.png")) {
        const engine::Texture& t = *steps.value();
        auto reader = t.OpenRows(engine::Png::ChannelOrder::Bgra);
        const std::size_t pitch = static_cast<std::size_t>(t.width()) * 4 + 4;
        std::vector<std::uint8_t> buffer(pitch * static_cast<std::size_t>(t.height()));
        // A first step to a third of the way down, then the rest, as a lower sprite is drawn.
        for (int end : {t.height() / 3, t.height()}) {
            const int first = reader->rowsRead();
            if (!reader->ReadRows(end, buffer.data() + pitch * static_cast<std::size_t>(first), pitch)) {
                break;
            }
            if (reader->rowsRead() != std::max(first, end)) {
                std::abort();  // a step that succeeds reads exactly the rows asked for
            }
        }
        if (reader->rowsRead() > t.height() || t.pixelsHeld()) {
            std::abort();
        }
    }
    return 0;
}
