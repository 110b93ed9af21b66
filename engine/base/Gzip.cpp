#include "engine/base/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

constexpr int kGzipWindow = 15 + 16;  // 15-bit window, gzip header and trailer
constexpr std::size_t kChunk = 64 * 1024;

std::string ZlibText(const z_stream& z, int code) {
    return z.msg != nullptr ? std::string(z.msg) : std::string("zlib error ") + std::to_string(code);
}

}  // namespace

Result<std::string> Gzip::Compress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return Result<std::string>::Failure("gzip: cannot start the compressor");
    }
    std::string out;
    char buffer[kChunk];
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    int code = Z_OK;
    do {
        // zlib counts in 32-bit units; feed very large inputs in pieces.
        std::size_t piece = std::min<std::size_t>(left, UINT_MAX);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
        z.avail_in = static_cast<uInt>(piece);
        int flush = piece == left ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = kChunk;
            code = deflate(&z, flush);
            if (code == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return Result<std::string>::Failure("gzip: " + ZlibText(z, code));
            }
            out.append(buffer, kChunk - z.avail_out);
        } while (z.avail_out == 0);
        next += piece;
        left -= piece;
    } while (left > 0 || code != Z_STREAM_END);
    deflateEnd(&z);
    return out;
}

Result<std::string> Gzip::Decompress(std::string_view bytes, std::size_t maxSize) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) {
        return Result<std::string>::Failure("gzip: cannot start the decompressor");
    }
    std::string out;
    char buffer[kChunk];
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            std::size_t piece = std::min<std::size_t>(left, UINT_MAX);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
            z.avail_in = static_cast<uInt>(piece);
            next += piece;
            left -= piece;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = kChunk;
        int code = inflate(&z, Z_NO_FLUSH);
        std::size_t produced = kChunk - z.avail_out;
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            std::string why = ZlibText(z, code);
            inflateEnd(&z);
            return Result<std::string>::Failure("gzip: " + why);
        }
        if (out.size() + produced > maxSize) {
            inflateEnd(&z);
            return Result<std::string>::Failure("gzip: the data unpacks to more than " +
                                                std::to_string(maxSize) + " bytes");
        }
        out.append(buffer, produced);
        if (code == Z_STREAM_END) {
            break;
        }
        // All input taken and the output not full: zlib needs bytes that are not there.
        if (z.avail_in == 0 && left == 0 && produced < kChunk) {
            inflateEnd(&z);
            return Result<std::string>::Failure("gzip: the data is truncated");
        }
    }
    bool trailing = z.avail_in > 0 || left > 0;
    inflateEnd(&z);
    if (trailing) {
        return Result<std::string>::Failure("gzip: unexpected bytes after the end of the data");
    }
    return out;
}

}  // namespace engine
