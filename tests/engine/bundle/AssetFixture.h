#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/bundle/ZipWriter.h"
#include "engine/render/Png.h"

// Small assets as file bytes, and bundles made of them.
namespace assetfixture {

// A PNG of one colour; its size tells apart the copies of one path in different places.
inline std::string PngBytes(int width, int height = 1) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height) * 4, 0xff);
    return engine::Png::Encode(width, height, rgba).value();
}

// `frames` silent MPEG-1 layer III frames, mono, 44.1 kHz, 128 kbit/s: a header, then zeros
// (empty side information and main data decode to silence).
inline std::string SilentMp3(int frames) {
    std::string frame(417, '\0');  // 144 * 128000 / 44100 bytes, no padding
    frame[0] = static_cast<char>(0xff);
    frame[1] = static_cast<char>(0xfb);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0xc0);
    std::string out;
    for (int i = 0; i < frames; ++i) {
        out += frame;
    }
    return out;
}

inline void WriteBundle(const std::filesystem::path& file, const std::map<std::string, std::string>& entries) {
    std::filesystem::create_directories(file.parent_path());
    engine::ZipWriter writer;
    for (const auto& [name, bytes] : entries) {
        writer.Add(name, bytes);
    }
    writer.WriteFile(file);
}

}  // namespace assetfixture
