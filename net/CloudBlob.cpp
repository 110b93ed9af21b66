/*
 * Writes and reads the cloud-save text. Pack builds the file in memory, compresses it and encodes
 * it; Unpack undoes these steps in reverse and checks each one. The Take helpers consume a view
 * from the front, so what remains after the last entry shows whether the file ended where it
 * should.
 */
#include "net/CloudBlob.h"

#include "engine/base/Base64.h"
#include "engine/base/Gzip.h"

namespace VerumoFW {
namespace {

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// Reads from the front of `in`; false when too few bytes are left.
bool TakeU32(std::string_view& in, std::uint32_t& v) {
    if (in.size() < 4) {
        return false;
    }
    v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast through unsigned char matters where char is signed: a byte of 0x80 would
        // otherwise widen to 0xFFFFFF80 and spoil the higher bytes.
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)])) << (8 * i);
    }
    in.remove_prefix(4);
    return true;
}

bool TakeBytes(std::string_view& in, std::string_view& bytes) {
    std::uint32_t n = 0;
    // The length is compared with what is left after its own 4 bytes. The result is a view into
    // the input, not a copy.
    if (!TakeU32(in, n) || n > in.size()) {
        return false;
    }
    bytes = in.substr(0, n);
    in.remove_prefix(n);
    return true;
}

}  // namespace

engine::Result<std::string> CloudBlob::Pack(std::string_view entry) {
    // Unpack caps the whole file, so the record's limit is the cap less the file's own bytes.
    constexpr std::size_t kFileBytes = kMagic.size() + 1 + 4 + 4 + kEntryKey.size() + 4;
    // The file's own bytes are 4 + 1 + 4 + 4 + 13 + 4 = 30, so a record may have up to 4194304 -
    // 30 = 4194274 bytes. This also keeps its size within the 32-bit length.
    if (entry.size() > kMaxUnpackedSize - kFileBytes) {
        return engine::Result<std::string>::Failure("cloud blob: the record is too large");
    }
    std::string file(kMagic);
    file.push_back(static_cast<char>(kVersion));
    PutU32(file, 1);
    PutBytes(file, kEntryKey);
    PutBytes(file, entry);
    auto packed = engine::Gzip::Compress(file);
    if (!packed) {
        return engine::Result<std::string>::Failure("cloud blob: " + packed.error());
    }
    return engine::Base64::Encode(packed.value());
}

engine::Result<std::string> CloudBlob::Unpack(std::string_view base64) {
    using R = engine::Result<std::string>;
    const auto packed = engine::Base64::Decode(base64);
    if (!packed) {
        return R::Failure("cloud blob: not Base64");
    }
    const auto file = engine::Gzip::Decompress(packed.value(), kMaxUnpackedSize);
    if (!file) {
        return R::Failure("cloud blob: " + file.error());
    }
    // A view into file, which must outlive it. On input shorter than the tag, substr gives a
    // shorter view and the comparison fails.
    std::string_view in = file.value();
    if (in.substr(0, kMagic.size()) != kMagic) {
        return R::Failure("cloud blob: not a save file");
    }
    in.remove_prefix(kMagic.size());
    if (in.empty() || static_cast<std::uint8_t>(in.front()) != kVersion) {
        return R::Failure("cloud blob: unknown version");
    }
    in.remove_prefix(1);
    std::uint32_t count = 0;
    if (!TakeU32(in, count)) {
        return R::Failure("cloud blob: truncated");
    }
    std::optional<std::string> found;
    // A count larger than the real number of entries ends in "truncated" once the bytes run out,
    // as even an empty entry takes 8.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view key;
        std::string_view value;
        if (!TakeBytes(in, key) || !TakeBytes(in, value)) {
            return R::Failure("cloud blob: truncated");
        }
        // Other keys are skipped, and of duplicates the first one wins.
        if (key == kEntryKey && !found) {
            found = std::string(value);
        }
    }
    if (!in.empty()) {
        return R::Failure("cloud blob: trailing bytes");
    }
    if (!found) {
        return R::Failure("cloud blob: no gamedata_data entry");
    }
    return std::move(*found);
}

}  // namespace VerumoFW
