#include "engine/render/Png.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Files.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

void PutU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

std::uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a);
    int pb = std::abs(p - b);
    int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Filters one row with each of the five PNG filters and keeps the one with the smallest sum of
// absolute values (the usual heuristic); ties go to the lower filter number.
void FilterRow(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::string& out) {
    std::array<std::vector<std::uint8_t>, 5> cand;
    std::array<std::uint64_t, 5> cost{};
    for (int f = 0; f < 5; ++f) {
        cand[f].resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            int a = i >= 4 ? row[i - 4] : 0;
            int b = prev != nullptr ? prev[i] : 0;
            int c = (i >= 4 && prev != nullptr) ? prev[i - 4] : 0;
            int x = row[i];
            std::uint8_t v = 0;
            switch (f) {
                case 0:
                    v = static_cast<std::uint8_t>(x);
                    break;
                case 1:
                    v = static_cast<std::uint8_t>(x - a);
                    break;
                case 2:
                    v = static_cast<std::uint8_t>(x - b);
                    break;
                case 3:
                    v = static_cast<std::uint8_t>(x - (a + b) / 2);
                    break;
                default:
                    v = static_cast<std::uint8_t>(x - Paeth(a, b, c));
                    break;
            }
            cand[f][i] = v;
            cost[f] += v < 128 ? v : 256 - v;
        }
    }
    int best = 0;
    for (int f = 1; f < 5; ++f) {
        if (cost[f] < cost[best]) {
            best = f;
        }
    }
    out.push_back(static_cast<char>(best));
    out.append(reinterpret_cast<const char*>(cand[best].data()), n);
}

// What the libpng callbacks share with a decode: the bytes, how far they are read, the error.
struct PngInput {
    std::string_view bytes;
    std::size_t at = 0;
    std::string error;
};

// libpng asks for exactly `length` bytes and has no way to hear of fewer: a short read must stop
// the decode here, or a chunk that claims more bytes than follow has it read on for ever.
void ReadInput(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->bytes.size() - in->at) {
        png_error(png, "the data ends before the image does");
    }
    std::memcpy(out, in->bytes.data() + in->at, length);
    in->at += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    static_cast<PngInput*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The part of a decode that libpng may leave by longjmp: it holds no object of its own with a
// destructor, all it changes lives in `out` and `rows`. False on an error (the input's error).
bool ReadImage(png_structp png, png_infop info, int maxSide, Png::Image& out, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_set_read_fn(png, png_get_error_ptr(png), ReadInput);
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette and grey below 8 bits to 8 bits, a transparent colour to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "the image does not convert to 8-bit RGBA");
    }
    const std::size_t height = static_cast<std::size_t>(out.height);
    if (passes == 1) {
        // Row by row into reserved memory: an image whose data ends early costs only the rows
        // it has, not the size its header claims.
        out.rgba.reserve(rowBytes * height);
        for (std::size_t y = 0; y < height; ++y) {
            out.rgba.resize(rowBytes * (y + 1));
            png_read_row(png, out.rgba.data() + rowBytes * y, nullptr);
        }
        return true;
    }
    out.rgba.resize(rowBytes * height);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) {
        rows[y] = out.rgba.data() + rowBytes * y;
    }
    png_read_image(png, rows.data());
    return true;
}

}  // namespace

Result<Png::Image> Png::Decode(std::string_view bytes, int maxSide) {
    PngInput input{bytes, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result<Image>::Failure("cannot start the PNG decoder");
    }
    Image image;
    std::vector<png_bytep> rows;
    bool read = false;
    try {
        read = ReadImage(png, info, maxSide, image, rows);
    } catch (const std::bad_alloc&) {
        input.error = "out of memory";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        return Result<Image>::Failure("not a readable PNG: " + input.error);
    }
    return image;
}

Result<std::string> Png::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) {
        return Result<std::string>::Failure("PNG size " + std::to_string(width) + "x" +
                                            std::to_string(height) + " is not positive");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) {
        return Result<std::string>::Failure("PNG pixel buffer has " + std::to_string(rgba.size()) +
                                            " bytes, expected " + std::to_string(rowBytes * height));
    }
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* prev = y > 0 ? row - rowBytes : nullptr;
        FilterRow(row, prev, rowBytes, raw);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return Result<std::string>::Failure("PNG compression failed");
    }
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Status Png::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    Result<std::string> bytes = Encode(width, height, rgba);
    if (!bytes) {
        return Status::Failure("cannot write '" + path + "': " + bytes.error());
    }
    return Files::WriteAtomic(path, bytes.value());
}

Status Png::Write(const std::string& path, const Texture& texture) {
    return Write(path, texture.width(), texture.height(), texture.pixels());
}

}  // namespace engine
