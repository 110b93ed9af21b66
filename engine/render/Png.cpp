#include "engine/render/Png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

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

// Copies one row of `width` pixels in `order` into `out` as RGBA.
void TakeRow(const std::uint8_t* src, std::size_t width, Png::ChannelOrder order, std::uint8_t* out) {
    if (order == Png::ChannelOrder::Rgba) {
        std::memcpy(out, src, width * 4);
        return;
    }
    for (std::size_t x = 0; x < width; ++x, src += 4, out += 4) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
        out[3] = src[3];
    }
}

// The heuristic's measure of a filtered byte, |v| as a signed byte.
inline std::uint8_t Magnitude(std::uint8_t v) {
    return std::min(v, static_cast<std::uint8_t>(0x100 - v));
}

// Bytes the filter loops take at a time: a block of a fixed length whose sum fits 16 bits is a
// loop the compiler turns into vector instructions, the rest of a row goes byte by byte.
constexpr std::size_t kFilterBlock = 16;

// "Up" (the row above subtracted) into `out`; the sum of the magnitudes.
std::uint64_t FilterUp(const std::uint8_t* __restrict row, const std::uint8_t* __restrict prev, std::size_t n,
                       std::uint8_t* __restrict out) {
    std::uint64_t cost = 0;
    std::size_t i = 0;
    for (; i + kFilterBlock <= n; i += kFilterBlock) {
        std::uint16_t block = 0;
        for (std::size_t k = i; k < i + kFilterBlock; ++k) {
            out[k] = static_cast<std::uint8_t>(row[k] - prev[k]);
            block = static_cast<std::uint16_t>(block + Magnitude(out[k]));
        }
        cost += block;
    }
    for (; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
        cost += Magnitude(out[i]);
    }
    return cost;
}

// "Sub" (the pixel to the left subtracted) into `out`, given up once its sum reaches `limit`; the
// sum of the magnitudes, or `limit` when it stopped.
std::uint64_t FilterSub(const std::uint8_t* __restrict row, std::size_t n, std::uint64_t limit,
                        std::uint8_t* __restrict out) {
    constexpr std::size_t bpp = 4;  // a constant distance, which the compiler can vectorise
    std::uint64_t cost = 0;
    std::size_t i = 0;
    for (; i < bpp && i < n; ++i) {
        out[i] = row[i];
        cost += Magnitude(out[i]);
    }
    // Checked against the limit every few blocks, not at every byte.
    constexpr std::size_t kBlocksBetweenChecks = 16;
    std::size_t blocks = 0;
    for (; i + kFilterBlock <= n; i += kFilterBlock) {
        std::uint16_t block = 0;
        for (std::size_t k = i; k < i + kFilterBlock; ++k) {
            out[k] = static_cast<std::uint8_t>(row[k] - row[k - bpp]);
            block = static_cast<std::uint16_t>(block + Magnitude(out[k]));
        }
        cost += block;
        if (++blocks % kBlocksBetweenChecks == 0 && cost >= limit) {
            return limit;
        }
    }
    for (; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
        cost += Magnitude(out[i]);
    }
    return std::min(cost, limit);
}

// The fast packer's filter for one RGBA row of `n` bytes: Up, or Sub when that leaves
// smaller values by the usual sum of magnitudes. Up goes first: a row like the one above, the
// bulk of a screen, filters to zeros and needs no second try; Sub stops as soon as it cannot win.
// Each candidate is the filter byte and the row (n + 1 bytes); returns the one chosen.
const std::uint8_t* FilterRowFast(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* up,
                                  std::uint8_t* sub) {
    up[0] = 2;
    const std::uint64_t upCost = FilterUp(row, prev, n, up + 1);
    if (upCost == 0) {
        return up;
    }
    sub[0] = 1;
    return FilterSub(row, n, upCost, sub + 1) < upCost ? sub : up;
}

// The fast packing's deflate settings. A screen packs at the fastest level almost as well with a
// 16 KiB window and a small hash as with zlib's defaults, and its state is then a quarter of their
// 256 KiB: the bands' streams together hold what one stream held before.
constexpr int kFastWindowBits = 14;
constexpr int kFastMemLevel = 6;

// One raw deflate stream (no zlib header or check value: the bands are parts of one zlib stream
// whose header and Adler-32 the encoder writes itself) at the fastest level, packed into the end
// of a growing string.
class FastDeflate {
public:
    FastDeflate() {
        ok_ = deflateInit2(&z_, Z_BEST_SPEED, Z_DEFLATED, -kFastWindowBits, kFastMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~FastDeflate() {
        if (ok_) {
            deflateEnd(&z_);
        }
    }
    FastDeflate(const FastDeflate&) = delete;
    FastDeflate& operator=(const FastDeflate&) = delete;

    bool ok() const { return ok_; }
    // Starts a new stream, as a fresh one would, keeping the memory.
    bool Reset() { return ok_ && deflateReset(&z_) == Z_OK; }
    // Packs `n` bytes into `out` from `used` on, with zlib's `flush` (Z_NO_FLUSH, or Z_SYNC_FLUSH
    // to end a band on a byte boundary, or Z_FINISH to end the stream). `out` doubles when full.
    bool Put(const std::uint8_t* data, std::size_t n, int flush, std::string& out, std::size_t& used) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(n);
        for (;;) {
            if (used == out.size()) {
                out.resize(out.size() * 2);
            }
            z_.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            z_.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - used, std::numeric_limits<uInt>::max()));
            const uInt room = z_.avail_out;
            const int rc = deflate(&z_, flush);
            used += room - z_.avail_out;
            if (rc == Z_STREAM_END) {
                return true;
            }
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                return false;
            }
            // Done once the input is taken and zlib had room to spare: all it owes is out.
            if (flush != Z_FINISH && z_.avail_in == 0 && z_.avail_out != 0) {
                return true;
            }
        }
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

// The signature and the header chunk of an 8-bit RGBA picture.
std::string Header(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, no interlace
    PutChunk(out, "IHDR", header);
    return out;
}

// The fast packing splits the rows into this many bands (fewer for a picture of fewer rows), each
// filtered and packed on its own: a fixed number, not the machine's cores, so that the same pixels
// always give the same file.
constexpr int kFastBands = 8;
// Threads that pack the bands, the caller's among them. Each takes the next band not yet taken, so
// a thread the system starts late, or a band of costly rows, holds no other back.
constexpr int kFastThreads = 4;
// Below this many bytes of rows the caller packs every band itself, as starting threads would cost
// more than they save; the bytes are the same either way.
constexpr std::size_t kFastThreadedBytes = 64 * 1024;

// One band of rows, `first` up to `end`, and what packing it gave: a run of deflate blocks that
// ends on a byte boundary (the last band's ends the stream), the Adler-32 of the bytes it packed.
struct FastBand {
    int first = 0;
    int end = 0;
    std::string packed;
    std::size_t used = 0;
    uLong adler = 0;
    bool ok = false;
};

// What one packing thread works with, band after band: made (and its memory taken) on the
// caller's thread.
struct FastPacker {
    FastDeflate deflater;
    std::vector<std::uint8_t> rows;        // this row and the one above, as taken
    std::vector<std::uint8_t> candidates;  // the two filter candidates

    explicit FastPacker(std::size_t rowBytes) : rows(rowBytes * 2), candidates((rowBytes + 1) * 2) {}
};

// Takes, filters and packs the band's rows into its string with a fresh stream; the row above its first (zeros
// above the picture's first) is taken again from the picture, so no band waits for another.
void PackBand(const Png::Rows& px, bool last, FastPacker& packer, FastBand& band) noexcept {
    const std::size_t width = static_cast<std::size_t>(px.width);
    const std::size_t rowBytes = width * 4;
    std::uint8_t* row = packer.rows.data();
    std::uint8_t* prev = packer.rows.data() + rowBytes;
    if (band.first > 0) {
        TakeRow(px.data + px.pitch * static_cast<std::size_t>(band.first - 1), width, px.order, prev);
    } else {
        std::memset(prev, 0, rowBytes);
    }
    if (!packer.deflater.Reset()) {
        return;
    }
    band.adler = adler32(0L, Z_NULL, 0);
    try {
        for (int y = band.first; y < band.end; ++y) {
            TakeRow(px.data + px.pitch * static_cast<std::size_t>(y), width, px.order, row);
            const std::uint8_t* filtered =
                FilterRowFast(row, prev, rowBytes, packer.candidates.data(), packer.candidates.data() + rowBytes + 1);
            band.adler = adler32(band.adler, filtered, static_cast<uInt>(rowBytes + 1));
            const int flush = y + 1 < band.end ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
            if (!packer.deflater.Put(filtered, rowBytes + 1, flush, band.packed, band.used)) {
                return;
            }
            std::swap(row, prev);
        }
    } catch (const std::bad_alloc&) {
        return;  // the output could not grow: the band fails, and with it the picture
    }
    band.ok = true;
}

// The fast packing: the rows in bands packed side by side, each band taken, filtered and packed
// row by row, then laid one after another as one zlib stream in one data chunk.
Result<std::string> EncodeFast(const Png::Rows& px) {
    using R = Result<std::string>;
    const std::size_t rowBytes = static_cast<std::size_t>(px.width) * 4;
    const int bandCount = std::min(kFastBands, px.height);
    std::vector<FastBand> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        bands[static_cast<std::size_t>(i)].first = static_cast<int>(std::int64_t{px.height} * i / bandCount);
        bands[static_cast<std::size_t>(i)].end = static_cast<int>(std::int64_t{px.height} * (i + 1) / bandCount);
    }
    // Screens pack to a few percent of their raw size; a band's string grows if one does not.
    // Sized here, so that the packing threads seldom take memory of their own.
    for (FastBand& band : bands) {
        const auto raw = (rowBytes + 1) * static_cast<std::size_t>(band.end - band.first);
        band.packed.resize(std::max<std::size_t>(4096, raw / 16));
    }
    const bool threaded = (rowBytes + 1) * static_cast<std::size_t>(px.height) >= kFastThreadedBytes;
    std::vector<std::unique_ptr<FastPacker>> packers;
    for (int i = 0; i < (threaded ? std::min(kFastThreads, bandCount) : 1); ++i) {
        packers.push_back(std::make_unique<FastPacker>(rowBytes));
        if (!packers.back()->deflater.ok()) {
            return R::Failure("PNG compression failed");
        }
    }
    std::atomic<int> next{0};
    auto work = [&px, &bands, &next, bandCount](FastPacker& packer) {
        for (int i = next.fetch_add(1); i < bandCount; i = next.fetch_add(1)) {
            PackBand(px, i + 1 == bandCount, packer, bands[static_cast<std::size_t>(i)]);
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(packers.size());
    for (std::size_t i = 1; i < packers.size(); ++i) {
        try {
            workers.emplace_back(work, std::ref(*packers[i]));
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running and the caller share the bands
        }
    }
    work(*packers[0]);
    for (std::thread& worker : workers) {
        worker.join();
    }

    std::size_t packed = 2 + 4;  // the zlib header and the Adler-32
    for (const FastBand& band : bands) {
        if (!band.ok) {
            return R::Failure("PNG compression failed");
        }
        packed += band.used;
    }
    if (packed > 0x7FFFFFFFu) {
        return R::Failure("PNG data of " + std::to_string(packed) + " bytes is too large for one chunk");
    }
    packers.clear();
    std::string out = Header(px.width, px.height);
    out.reserve(out.size() + 8 + packed + 4 + 12);
    PutU32(out, static_cast<std::uint32_t>(packed));
    const std::size_t typeAt = out.size();
    out.append("IDAT", 4);
    // Deflate with a window of 2^kFastWindowBits, no dictionary; the check bits make the pair a
    // multiple of 31.
    const unsigned cmf = static_cast<unsigned>(kFastWindowBits - 8) << 4 | 8;
    out.push_back(static_cast<char>(cmf));
    out.push_back(static_cast<char>((31 - (cmf << 8) % 31) % 31));
    uLong adler = bands[0].adler;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        FastBand& band = bands[i];
        out.append(band.packed, 0, band.used);
        std::string().swap(band.packed);  // given back as soon as it is copied
        if (i > 0) {
            const auto length = static_cast<z_off_t>((rowBytes + 1) * static_cast<std::size_t>(band.end - band.first));
            adler = adler32_combine(adler, band.adler, length);
        }
    }
    PutU32(out, static_cast<std::uint32_t>(adler));
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(packed + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
    PutChunk(out, "IEND", {});
    return out;
}

// The smallest packing: every row filtered the five ways (the heuristic's pick) into one buffer,
// packed at zlib's best. The shipped assets are its output byte for byte: keep it as it is.
Result<std::string> EncodeSmallest(const Png::Rows& px) {
    const std::size_t rowBytes = static_cast<std::size_t>(px.width) * 4;
    const bool asGiven = px.order == Png::ChannelOrder::Rgba;
    std::vector<std::uint8_t> taken(asGiven ? 0 : rowBytes * 2);
    std::string raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(px.height));
    const std::uint8_t* prev = nullptr;
    for (int y = 0; y < px.height; ++y) {
        const std::uint8_t* row = px.data + px.pitch * static_cast<std::size_t>(y);
        if (!asGiven) {
            std::uint8_t* into = taken.data() + rowBytes * static_cast<std::size_t>(y % 2);
            TakeRow(row, static_cast<std::size_t>(px.width), px.order, into);
            row = into;
        }
        FilterRow(row, prev, rowBytes, raw);
        prev = row;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return Result<std::string>::Failure("PNG compression failed");
    }
    packed.resize(packedSize);
    std::string out = Header(px.width, px.height);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

// One write of the whole file, or the encoder's error with the file's name; nothing is written then.
Status WriteEncoded(const std::string& path, const Result<std::string>& bytes) {
    if (!bytes) {
        return Status::Failure("cannot write '" + path + "': " + bytes.error());
    }
    return Files::WriteAtomic(path, bytes.value());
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
    return Encode(Rows{rgba.data(), width, height, rowBytes, ChannelOrder::Rgba}, packing);
}

Result<std::string> Png::Encode(const Rows& rows, Packing packing) {
    if (rows.width <= 0 || rows.height <= 0) {
        return Result<std::string>::Failure("PNG size " + std::to_string(rows.width) + "x" +
                                            std::to_string(rows.height) + " is not positive");
    }
    // A row and its filter byte must fit in one of zlib's counts.
    constexpr int kMaxWidth = (0x7FFFFFFF - 1) / 4;
    if (rows.width > kMaxWidth) {
        return Result<std::string>::Failure("PNG width " + std::to_string(rows.width) + " is over " +
                                            std::to_string(kMaxWidth));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rows.width) * 4;
    if (rows.data == nullptr) {
        return Result<std::string>::Failure("PNG rows are given no pixels");
    }
    if (rows.pitch < rowBytes) {
        return Result<std::string>::Failure("PNG rows " + std::to_string(rows.pitch) + " bytes apart cannot hold " +
                                            std::to_string(rows.width) + " pixels each");
    }
    return packing == Packing::Smallest ? EncodeSmallest(rows) : EncodeFast(rows);
}

Status Png::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  Packing packing) {
    return WriteEncoded(path, Encode(width, height, rgba, packing));
}

Status Png::Write(const std::string& path, const Texture& texture, Packing packing) {
    return Write(path, texture.width(), texture.height(), texture.pixels(), packing);
}

}  // namespace engine
