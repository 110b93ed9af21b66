#include "engine/render/Png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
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
    out.append(type, 4);
    out += data;
    // The CRC covers the type and the data, taken where they now lie (no copy of a large chunk).
    const std::size_t from = out.size() - data.size() - 4;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(data.size() + 4));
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

// One filter for every row, "Up" (the row above subtracted): a fraction of the heuristic's work,
// and flat or repeated rows, the bulk of a screen, still pack well.
void FilterRowUp(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::string& out) {
    out.push_back(static_cast<char>(2));
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(static_cast<char>(prev != nullptr ? static_cast<std::uint8_t>(row[i] - prev[i]) : row[i]));
    }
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

// Where a decode puts its rows: a vector that grows row by row, or a caller's buffer of a known
// size with rows `pitch` bytes apart.
struct RowTarget {
    std::vector<std::uint8_t>* grow = nullptr;
    std::uint8_t* fixed = nullptr;
    std::size_t pitch = 0;
    int width = 0;
    int height = 0;
};

// Reads the header and sets the transforms that give 8-bit RGBA (BGRA when `bgra`) rows; the
// image's size goes to `width` and `height`, the number of interlace passes is returned. Runs
// inside a decode's setjmp: libpng leaves it by longjmp on an error.
int ReadHeader(png_structp png, png_infop info, int maxSide, bool bgra, int& width, int& height) {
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
    if (bgra) {
        png_set_bgr(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        png_error(png, "the image does not convert to 8-bit RGBA");
    }
    return passes;
}

// The part of a decode that libpng may leave by longjmp: it holds no object of its own with a
// destructor, all it changes lives in `out`, `target` and `rows`. False on an error (the input's
// error).
bool ReadImage(png_structp png, png_infop info, int maxSide, bool bgra, Png::Image& out, RowTarget& target,
               std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const int passes = ReadHeader(png, info, maxSide, bgra, out.width, out.height);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    const std::size_t height = static_cast<std::size_t>(out.height);
    if (target.fixed != nullptr) {
        if (out.width != target.width || out.height != target.height || target.pitch < rowBytes) {
            png_error(png, "the image is not the size it was taken for");
        }
        rows.resize(height);
        for (std::size_t y = 0; y < height; ++y) {
            rows[y] = target.fixed + target.pitch * y;
        }
        if (passes == 1) {
            for (std::size_t y = 0; y < height; ++y) {
                png_read_row(png, rows[y], nullptr);
            }
        } else {
            png_read_image(png, rows.data());
        }
        return true;
    }
    std::vector<std::uint8_t>& pixels = *target.grow;
    if (passes == 1) {
        // Row by row into reserved memory: an image whose data ends early costs only the rows
        // it has, not the size its header claims.
        pixels.reserve(rowBytes * height);
        for (std::size_t y = 0; y < height; ++y) {
            pixels.resize(rowBytes * (y + 1));
            png_read_row(png, pixels.data() + rowBytes * y, nullptr);
        }
        return true;
    }
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y) {
        rows[y] = pixels.data() + rowBytes * y;
    }
    png_read_image(png, rows.data());
    return true;
}

// libpng's read and info structures reading `input`; false when they cannot be made.
bool StartDecoder(PngInput& input, png_structp& png, png_infop& info) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
    info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    return true;
}

// One decode into `target`, with libpng's set-up and clean-up around it.
Status RunDecode(std::string_view bytes, int maxSide, bool bgra, Png::Image& image, RowTarget& target) {
    PngInput input{bytes, 0, {}};
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!StartDecoder(input, png, info)) {
        return Status::Failure("cannot start the PNG decoder");
    }
    std::vector<png_bytep> rows;
    bool read = false;
    try {
        read = ReadImage(png, info, maxSide, bgra, image, target, rows);
    } catch (const std::bad_alloc&) {
        input.error = "out of memory";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        return Status::Failure("not a readable PNG: " + input.error);
    }
    return Status::Ok();
}

// What a step decode keeps between its steps. libpng's structures live as long as the reader:
// its inflate window and row buffers (some tens of kilobytes) are all a paused decode holds.
struct StepDecode {
    std::shared_ptr<const std::string> bytes;
    PngInput input;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int maxSide = 0;
    bool bgra = false;
    int width = 0;
    int height = 0;
    bool started = false;             // the header is read
    int rowsRead = 0;
    std::vector<std::uint8_t> whole;  // an interlaced image, decoded whole at the first step
    std::string error;                // set when a step fails; the reader stays stopped then
};

// Reads the header at the first step, then the rows from `first` (the rows read so far) up to
// `end`, row `first` at `out`. Like ReadImage it holds no object with a destructor, as libpng may
// leave it by longjmp; each row is counted in the state as it lands, so after a failure the rows
// counted are the good ones.
bool ReadRowsStep(StepDecode& s, int first, int end, std::uint8_t* out, std::size_t pitch,
                  std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(s.png)) != 0) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(s.width) * 4;
    if (!s.started) {
        int width = 0;
        int height = 0;
        const int passes = ReadHeader(s.png, s.info, s.maxSide, s.bgra, width, height);
        if (width != s.width || height != s.height) {
            png_error(s.png, "the image is not the size it was taken for");
        }
        if (passes > 1) {
            s.whole.resize(rowBytes * static_cast<std::size_t>(height));
            rows.resize(static_cast<std::size_t>(height));
            for (std::size_t y = 0; y < rows.size(); ++y) {
                rows[y] = s.whole.data() + rowBytes * y;
            }
            png_read_image(s.png, rows.data());
        }
        s.started = true;
    }
    for (int y = first; y < end; ++y) {
        std::uint8_t* dst = out + pitch * static_cast<std::size_t>(y - first);
        if (s.whole.empty()) {
            png_read_row(s.png, dst, nullptr);
        } else {
            std::memcpy(dst, s.whole.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
        }
        s.rowsRead = y + 1;
    }
    return true;
}

}  // namespace

Result<Png::Image> Png::Decode(std::string_view bytes, int maxSide) {
    Image image;
    RowTarget target;
    target.grow = &image.rgba;
    if (Status s = RunDecode(bytes, maxSide, false, image, target); !s) {
        return Result<Image>::Failure(s.error());
    }
    return image;
}

Status Png::DecodeInto(std::string_view bytes, int maxSide, ChannelOrder order, int width, int height,
                       std::uint8_t* out, std::size_t pitch) {
    Image header;  // the size read, checked against width x height
    RowTarget target;
    target.fixed = out;
    target.pitch = pitch;
    target.width = width;
    target.height = height;
    return RunDecode(bytes, maxSide, order == ChannelOrder::Bgra, header, target);
}

struct Png::RowReader::State : StepDecode {};

Png::RowReader::RowReader(std::shared_ptr<const std::string> bytes, int maxSide, ChannelOrder order, int width,
                          int height)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.bytes = std::move(bytes);
    s.input.bytes = s.bytes != nullptr ? std::string_view(*s.bytes) : std::string_view();
    s.maxSide = maxSide;
    s.bgra = order == ChannelOrder::Bgra;
    s.width = width;
    s.height = height;
    if (width <= 0 || height <= 0) {
        s.error = "the image has no rows";
    } else if (!StartDecoder(s.input, s.png, s.info)) {
        s.error = "cannot start the PNG decoder";
    }
}

Png::RowReader::~RowReader() {
    if (state_->png != nullptr) {
        png_destroy_read_struct(&state_->png, &state_->info, nullptr);
    }
}

int Png::RowReader::width() const {
    return state_->width;
}

int Png::RowReader::height() const {
    return state_->height;
}

int Png::RowReader::rowsRead() const {
    return state_->rowsRead;
}

Status Png::RowReader::ReadRows(int end, std::uint8_t* out, std::size_t pitch) {
    State& s = *state_;
    if (s.error.empty() && pitch < static_cast<std::size_t>(s.width) * 4) {
        s.error = "rows " + std::to_string(pitch) + " bytes apart cannot hold the image's";
    }
    if (!s.error.empty()) {
        return Status::Failure(s.error);
    }
    end = std::min(end, s.height);
    if (end <= s.rowsRead && s.started) {
        return Status::Ok();
    }
    std::vector<png_bytep> rows;
    bool read = false;
    try {
        read = ReadRowsStep(s, s.rowsRead, end, out, pitch, rows);
    } catch (const std::bad_alloc&) {
        s.input.error = "out of memory";
    }
    if (!read) {
        s.error = "not a readable PNG: " + s.input.error;
        std::vector<std::uint8_t>().swap(s.whole);
        return Status::Failure(s.error);
    }
    if (s.rowsRead == s.height) {
        std::vector<std::uint8_t>().swap(s.whole);  // every row is handed out
    }
    return Status::Ok();
}

Result<std::string> Png::Encode(int width, int height, const std::vector<std::uint8_t>& rgba, Packing packing) {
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
        if (packing == Packing::Fast) {
            FilterRowUp(row, prev, rowBytes, raw);
        } else {
            FilterRow(row, prev, rowBytes, raw);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  packing == Packing::Fast ? Z_BEST_SPEED : Z_BEST_COMPRESSION) != Z_OK) {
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

Status Png::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  Packing packing) {
    Result<std::string> bytes = Encode(width, height, rgba, packing);
    if (!bytes) {
        return Status::Failure("cannot write '" + path + "': " + bytes.error());
    }
    return Files::WriteAtomic(path, bytes.value());
}

Status Png::Write(const std::string& path, const Texture& texture, Packing packing) {
    return Write(path, texture.width(), texture.height(), texture.pixels(), packing);
}

}  // namespace engine
