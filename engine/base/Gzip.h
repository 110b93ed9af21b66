#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// gzip streams (RFC 1952) through zlib.
class Gzip {
public:
    static Result<std::string> Compress(std::string_view bytes);

    // One gzip member. Damaged, truncated or trailing bytes are errors, and so is an output
    // larger than `maxSize`, which keeps a tiny hostile stream from filling the memory.
    static constexpr std::size_t kDefaultMaxSize = 256u << 20;
    static Result<std::string> Decompress(std::string_view bytes, std::size_t maxSize = kDefaultMaxSize);
};

}  // namespace engine
