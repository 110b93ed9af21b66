#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/BinaryFormatter.h"
#include "engine/base/Result.h"

namespace VerumoFW {

// The cloud-save blob: a small key-value file of ours holding one entry, the record under
// "gamedata_data" in the engine's binary object form, gzip-compressed and sent as standard
// Base64 text. The file is: the tag "QVSF", a version byte, the entry count (32-bit, little
// endian), then per entry its key and its value, each as a 32-bit length and the bytes.
class CloudBlob {
public:
    static constexpr std::string_view kMagic = "QVSF";
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::string_view kEntryKey = "gamedata_data";
    // Larger unpacked blobs are refused: no record of the game comes near this.
    static constexpr std::size_t kMaxUnpackedSize = 4u << 20;

    // The Base64 text of a blob holding `entry` under kEntryKey.
    static engine::Result<std::string> Pack(std::string_view entry);
    // The entry's bytes; an error for text that is not Base64, a damaged or oversized gzip
    // stream, or a file that is not ours or lacks the entry.
    static engine::Result<std::string> Unpack(std::string_view base64);

    template <class T>
    static engine::Result<std::string> PackRecord(const T& record) {
        return Pack(engine::BinaryFormatter::Serialize(record));
    }
    // Nothing when the blob is unreadable or does not hold a T.
    template <class T>
    static std::optional<T> UnpackRecord(std::string_view base64) {
        const auto entry = Unpack(base64);
        if (!entry) {
            return std::nullopt;
        }
        return engine::BinaryFormatter::Deserialize<T>(entry.value());
    }
};

}  // namespace VerumoFW
