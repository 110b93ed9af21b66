/*
 * Creates the sample download once, filled with reproducible bytes, and reports failure as text
 * instead of throwing.
 */
#include "tools/standin-server/SampleFiles.h"

#include <cstdint>
#include <filesystem>

#include "engine/base/Files.h"

namespace standin {

std::string SeedSampleFiles(const std::string& root) {
    const std::filesystem::path path = std::filesystem::path(root) / "files" / kSampleFilePath;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        return "";
    }
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        return "cannot make " + path.parent_path().string() + ": " + ec.message();
    }
    // Bytes of a fixed pattern, the same at every start, so a partly downloaded copy resumes.
    std::string bytes(kSampleFileBytes, '\0');
    // State of a 32-bit xorshift generator. It must not be zero, since shifts and xors would keep
    // it zero. Changing it or the shifts changes the file's content for new folders.
    std::uint32_t state = 0x2545F491u;
    for (char& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<char>(state & 0xFF);
    }
    const auto written = engine::Files::WriteAtomic(path.string(), bytes);
    return written.ok() ? "" : "cannot write " + path.string() + ": " + written.error();
}

}  // namespace standin
