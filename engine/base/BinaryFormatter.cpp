#include "engine/base/BinaryFormatter.h"

#include <zlib.h>

#include <climits>

namespace engine {
namespace binary_detail {
namespace {

constexpr std::size_t kMaxTypeName = 256;

// Checks one signature starting at `pos`, moving `pos` past it.
bool ParseSignature(std::string_view sig, std::size_t& pos, int depth) {
    if (depth > kMaxDepth || pos >= sig.size())
        return false;
    switch (sig[pos++]) {
        case 'b':
        case 'i':
        case 'l':
        case 'f':
        case 'd':
        case 's':
            return true;
        case 'L':
            return ParseSignature(sig, pos, depth + 1);
        case 'R': {
            std::size_t end = sig.find(';', pos);
            if (end == std::string_view::npos || end == pos || end - pos > kMaxTypeName)
                return false;
            pos = end + 1;
            return true;
        }
        default:
            return false;
    }
}

void Describe(std::string_view sig, std::size_t& pos, std::string& out) {
    if (pos >= sig.size()) {
        out += "?";
        return;
    }
    char c = sig[pos++];
    switch (c) {
        case 'b':
            out += "a boolean";
            return;
        case 'i':
            out += "a 32-bit integer";
            return;
        case 'l':
            out += "a 64-bit integer";
            return;
        case 'f':
            out += "a float";
            return;
        case 'd':
            out += "a double";
            return;
        case 's':
            out += "a text";
            return;
        case 'L':
            out += "a list of ";
            Describe(sig, pos, out);
            return;
        case 'R': {
            std::size_t end = sig.find(';', pos);
            out +=
                "a record " + std::string(sig.substr(pos, end == std::string_view::npos ? end : end - pos));
            pos = end == std::string_view::npos ? sig.size() : end + 1;
            return;
        }
        default:
            out += "an unknown type";
            pos = sig.size();
    }
}

// Checks a value against its (valid) signature without keeping it.
bool SkipValue(ByteReader& r, std::string_view sig, std::size_t& pos, int depth) {
    if (depth >= kMaxDepth)
        return r.Fail("lists and records are nested too deeply");
    std::string_view unused;
    std::uint8_t b = 0;
    switch (sig[pos++]) {
        case 'b':
            if (!r.ReadU8(b))
                return false;
            return b <= 1 ? true : r.Fail("a boolean holds " + std::to_string(b));
        case 'i':
        case 'f':
            return r.ReadBytes(4, unused);
        case 'l':
        case 'd':
            return r.ReadBytes(8, unused);
        case 's':
            return r.ReadString(unused);
        case 'L': {
            std::uint32_t count = 0;
            if (!r.ReadU32(count))
                return false;
            if (count > r.remaining())
                return r.Fail("a list claims more elements than the data holds");
            std::size_t elementAt = pos;
            for (std::uint32_t k = 0; k < count; ++k) {
                pos = elementAt;
                if (!SkipValue(r, sig, pos, depth + 1))
                    return false;
            }
            if (count == 0) {
                ParseSignature(sig, pos, depth + 1);  // step over the element's signature
            }
            return true;
        }
        case 'R': {
            pos = sig.find(';', pos) + 1;
            std::vector<FieldRef> fields;
            return ReadRecordFields(r, depth, fields);
        }
    }
    return r.Fail("unknown type signature");
}

}  // namespace

bool ByteReader::Fail(std::string why) {
    if (error_->empty())
        *error_ = std::move(why);
    return false;
}

bool ByteReader::ReadBytes(std::size_t count, std::string_view& out) {
    if (!error_->empty())
        return false;
    if (count > remaining())
        return Fail("the data ends too early");
    out = data_.substr(pos_, count);
    pos_ += count;
    return true;
}

bool ByteReader::ReadU8(std::uint8_t& out) {
    std::string_view b;
    if (!ReadBytes(1, b))
        return false;
    out = static_cast<std::uint8_t>(b[0]);
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& out) {
    std::string_view b;
    if (!ReadBytes(4, b))
        return false;
    out = 0;
    for (int k = 3; k >= 0; --k)
        out = (out << 8) | static_cast<std::uint8_t>(b[k]);
    return true;
}

bool ByteReader::ReadU64(std::uint64_t& out) {
    std::string_view b;
    if (!ReadBytes(8, b))
        return false;
    out = 0;
    for (int k = 7; k >= 0; --k)
        out = (out << 8) | static_cast<std::uint8_t>(b[k]);
    return true;
}

bool ByteReader::ReadString(std::string_view& out) {
    std::uint32_t size = 0;
    if (!ReadU32(size))
        return false;
    return ReadBytes(size, out);
}

bool ByteReader::AtEnd() {
    if (!error_->empty())
        return false;
    return remaining() == 0 ? true : Fail("unexpected bytes after the value");
}

void PutU8(std::string& out, std::uint8_t v) {
    out += static_cast<char>(v);
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void PutU64(std::string& out, std::uint64_t v) {
    for (int k = 0; k < 8; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void PatchU32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::uint32_t CheckedCount(std::size_t n) {
    if (n > UINT32_MAX)
        throw std::length_error("a text or list is too long for the binary form");
    return static_cast<std::uint32_t>(n);
}

void PutString(std::string& out, std::string_view s) {
    PutU32(out, CheckedCount(s.size()));
    out.append(s.data(), s.size());
}

bool ReadRecordFields(ByteReader& r, int depth, std::vector<FieldRef>& out) {
    std::uint32_t count = 0;
    if (!r.ReadU32(count))
        return false;
    // A field takes at least 10 bytes (two lengths, a one-letter signature, a one-byte value).
    if (count > r.remaining() / 10)
        return r.Fail("a record claims more fields than the data holds");
    out.clear();
    out.reserve(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        FieldRef f;
        if (!r.ReadString(f.name) || !r.ReadString(f.signature))
            return false;
        if (!IsValidSignature(f.signature))
            return r.Fail("field '" + std::string(f.name) + "' has a bad type");
        for (const auto& seen : out) {
            if (seen.name == f.name)
                return r.Fail("field '" + std::string(f.name) + "' appears twice");
        }
        std::size_t before = r.remaining();
        std::size_t pos = 0;
        std::string_view rest;
        // Measure the value by skipping it, then take the same bytes as its view.
        ByteReader probe = r;
        if (!SkipValue(probe, f.signature, pos, depth + 1))
            return false;
        std::size_t size = before - probe.remaining();
        if (!r.ReadBytes(size, rest))
            return false;
        f.value = rest;
        out.push_back(f);
    }
    return true;
}

bool IsValidSignature(std::string_view signature) {
    std::size_t pos = 0;
    return ParseSignature(signature, pos, 0) && pos == signature.size();
}

std::string DescribeSignature(std::string_view signature) {
    std::string out;
    std::size_t pos = 0;
    Describe(signature, pos, out);
    return out;
}

}  // namespace binary_detail

namespace {

std::uint32_t Crc(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        auto piece = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        crc = crc32(crc, p, piece);
        p += piece;
        left -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

void BinaryFormatter::Seal(std::string& out) {
    binary_detail::PutU32(out, Crc(out));
}

bool BinaryFormatter::Open(std::string_view bytes, const std::string& signature, std::string_view& body,
                           std::string& error) {
    using binary_detail::ByteReader;
    constexpr std::size_t kSmallest = 4 + 1 + 4 + 1 + 4;  // tag, version, signature, value, checksum
    if (bytes.size() < kSmallest || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a binary object stream";
        return false;
    }
    std::string_view sealed = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    {
        std::string ignored;
        ByteReader tail(bytes.substr(bytes.size() - 4), ignored);
        tail.ReadU32(stored);
    }
    if (Crc(sealed) != stored) {
        error = "the data is damaged (checksum mismatch)";
        return false;
    }
    ByteReader r(sealed.substr(kMagic.size()), error);
    std::uint8_t version = 0;
    std::string_view found;
    if (!r.ReadU8(version))
        return false;
    if (version != kVersion) {
        error = "unsupported binary format version " + std::to_string(version);
        return false;
    }
    if (!r.ReadString(found))
        return false;
    if (found != signature) {
        std::string what = binary_detail::IsValidSignature(found) ? binary_detail::DescribeSignature(found)
                                                                  : std::string("an unknown type");
        error = "the data holds " + what + ", not " + binary_detail::DescribeSignature(signature);
        return false;
    }
    body = sealed.substr(kMagic.size() + 1 + 4 + found.size());
    return true;
}

}  // namespace engine
