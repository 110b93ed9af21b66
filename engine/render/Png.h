#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class Texture;

// PNG output. The encoder is deterministic: the same pixels always give the same bytes (with
// the same zlib), which the generated assets rely on.
class Png {
public:
    // RGBA pixels, rows from the top, 8 bits per channel.
    static Result<std::string> Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
    // Writes the file atomically: a reader sees the old file or the whole new one.
    static Status Write(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba);
    static Status Write(const std::string& path, const Texture& texture);
};

}  // namespace engine
