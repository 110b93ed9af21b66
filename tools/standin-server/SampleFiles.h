#pragma once

#include <cstddef>
#include <string>

namespace standin {

// The sample download of the network test screen, served at kSampleFilePath.
inline constexpr const char* kSampleFilePath = "testfiles/sample.mp4";
inline constexpr std::size_t kSampleFileBytes = 1u << 20;

// Writes the sample files under root/files when they are missing (a file already there, the
// caller's own included, is kept). An error text, or "" when all is in place.
std::string SeedSampleFiles(const std::string& root);

}  // namespace standin
