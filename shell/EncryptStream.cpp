#include "shell/EncryptStream.h"

#include <algorithm>
#include <ios>
#include <string_view>

namespace {

constexpr std::uint8_t kByteKey = 0x5A;
constexpr std::string_view kTextKey = "PipeStreamKey-16";
static_assert(kTextKey.size() == 16);

}  // namespace

EncryptStream::EncryptStream(const std::string& path, std::ios_base::openmode mode)
    : std::fstream(path, mode | std::ios_base::binary), key(kByteKey), path_(path) {
    std::copy(kTextKey.begin(), kTextKey.end(), KEY.begin());
    if (!is_open()) {
        throw std::ios_base::failure("EncryptStream: cannot open " + path);
    }
}

void EncryptStream::EncryptFile() {
    // Bytes this stream still buffers belong to the file being copied.
    flush();
    std::ifstream source(path_, std::ios_base::binary | std::ios_base::ate);
    if (!source.is_open()) {
        throw std::ios_base::failure("EncryptStream: cannot open " + path_ + " for reading");
    }
    std::streamoff left = source.tellg();
    source.seekg(0);
    char buffer[4096];
    while (left > 0) {
        const auto want = static_cast<std::streamsize>(std::min<std::streamoff>(left, sizeof buffer));
        source.read(buffer, want);
        const std::streamsize got = source.gcount();
        if (got <= 0) {
            break;  // the file shrank meanwhile: nothing more to copy
        }
        write(buffer, got);
        if (!*this) {
            throw std::ios_base::failure("EncryptStream: writing to " + path_ + " failed");
        }
        left -= got;
    }
    flush();
    if (!*this) {
        throw std::ios_base::failure("EncryptStream: writing to " + path_ + " failed");
    }
}
