/*
 * Builds a complete zip archive in memory from a list of entries, without checking any of them.
 * Each entry's local header, name and data go to the output while a matching record gathers in a
 * separate directory string. The directory and the end record are appended last, because they hold
 * offsets and sizes known only by then.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Hand-made zip archives for the faults a well-behaved packer never writes: any entry name, an
// unpacked size that lies, damaged data.
namespace zipfixture {

// An aggregate with defaults, so a test writes just {name, data} and adds the packing flag and
// claimed size when it needs them.
struct Entry {
    std::string name;
    std::string data;
    bool deflate = true;
    // The unpacked size the headers claim; the true size when 0.
    std::uint64_t claimedSize = 0;
};

// Zip numbers are little-endian: 0x1234 is written as 34 12. Bits above the sixteenth are dropped.
inline void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
// The low half goes first, so 0x04034b50 becomes 50 4b 03 04, the "PK" mark.
inline void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give raw deflate without the zlib header and checksum, which is the
    // form a zip entry holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // With deflateBound bytes of room, a single call with Z_FINISH can complete the stream.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string ZipBytes(const std::vector<Entry>& entries) {
    std::string out;
    std::string directory;
    for (const auto& e : entries) {
        const std::string packed = e.deflate ? RawDeflate(e.data) : e.data;
        // The checksum covers the true unpacked data even when the claimed size differs.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<std::uint32_t>(e.claimedSize != 0 ? e.claimedSize : e.data.size());
        // Must be taken before the header is appended, since the directory record points at the
        // header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        // Both headers share this run of fields in the same order, so a false size is told
        // consistently in both.
        auto common = [&](std::string& h) {
            Put16(h, 20);                    // version needed
            Put16(h, 0);                     // flags
            Put16(h, e.deflate ? 8 : 0);     // method
            Put16(h, 0);                     // time
            Put16(h, 0x21);                  // date: 1980-01-01
            Put32(h, crc);
            Put32(h, static_cast<std::uint32_t>(packed.size()));
            Put32(h, size);
            Put16(h, static_cast<std::uint32_t>(e.name.size()));
            Put16(h, 0);                     // extra field length
        };
        Put32(out, 0x04034b50);
        common(out);
        out += e.name;
        out += packed;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // made by
        common(directory);
        Put16(directory, 0);   // comment length
        Put16(directory, 0);   // disk
        Put16(directory, 0);   // internal attributes
        Put32(directory, 0);   // external attributes
        Put32(directory, offset);
        directory += e.name;
    }
    // Taken before the directory is appended, so it marks where the directory begins.
    const auto directoryAt = static_cast<std::uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryAt);
    Put16(out, 0);
    return out;
}

}  // namespace zipfixture
