#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

// A file stream that can copy its own file into itself at its current position. It also holds
// two keys that no operation reads.
class EncryptStream : public std::fstream {
public:
    // Opens the file as std::fstream does (binary mode is always added); throws
    // std::ios_base::failure naming the path when it cannot be opened.
    EncryptStream(const std::string& path, std::ios_base::openmode mode);

    // Writes the file's bytes, as they are when the call begins, at this stream's current
    // position, in pieces of up to 4096 bytes read through a second, read-only stream. Only that
    // many bytes are copied, so copying at the end of the file cannot feed on itself. Throws
    // std::ios_base::failure when the file cannot be read again or a write fails; the second
    // stream is closed either way.
    void EncryptFile();

    const std::string& path() const { return path_; }

private:
    std::uint8_t key;
    std::array<std::uint8_t, 16> KEY;
    std::string path_;
};
