/*
 * Holds an image as RGBA bytes, or as a PNG that is decoded when its pixels are first read. The
 * lock pixelsLock_ guards pixels_, pixelsHeld_ and encoded_ together: while pixelsHeld_ is false,
 * encoded_ must be set, since it is the one source of the pixels. Readers go through EnsurePixels
 * or decode straight into the caller's memory. Edits bring the pixels in, let go of the PNG, and
 * call Changed once the lock is released, so that renderers see a new version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

// The counter is atomic, so textures made on different threads get different ids. Every
// construction takes one, including the short-lived texture EnsurePixels decodes into, so ids may
// have gaps.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// Only PNG is decoded, the one format the game ships: any other bytes are refused unread. A PNG's
// header names its size before any pixel is decoded: a file that claims more than the limit is
// refused there, before the decoder allocates for it.
Status CheckPngHeader(std::string_view head, const std::string& name) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so memcmp does not read past a short view.
    if (head.size() < 8 || std::memcmp(head.data(), kSignature, 8) != 0) {
        return Status::Failure("image '" + name + "' is not a PNG picture (the only format decoded)");
    }
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type
    // (at 12), 4 of width (at 16) and 4 of height (at 20).
    if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
        return Status::Failure("image '" + name + "' is a PNG without a valid header");
    }
    // PNG numbers have the high byte first: 00 00 02 00 gives 512. The cast to unsigned char keeps
    // a byte of 0x80 or more from being sign-extended over the higher bits.
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        }
        return v;
    };
    const std::uint32_t w = be32(16);
    const std::uint32_t h = be32(20);
    // Compared as unsigned, so a side too large for an int is refused here instead of turning
    // negative.
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(Texture::kMaxSide) ||
        h > static_cast<std::uint32_t>(Texture::kMaxSide)) {
        return Status::Failure("image '" + name + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels; the limit is " + std::to_string(Texture::kMaxSide) + " per side");
    }
    return Status::Ok();
}

}  // namespace

// Checks nothing: the factories make sure that the size is positive and that the pixels fit it, or
// mark them as not held.
Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      id_(NextTextureId()) {}

Result<std::shared_ptr<Texture>> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba,
                                                 std::string name) {
    using R = Result<std::shared_ptr<Texture>>;
    if (width <= 0 || height <= 0) {
        return R::Failure("texture '" + name + "': size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is not positive");
    }
    // Widened before multiplying, so the product is not computed in int. A 2 x 3 image needs 24
    // bytes.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        return R::Failure("texture '" + name + "': " + std::to_string(rgba.size()) +
                          " bytes of pixels, expected " + std::to_string(expected));
    }
    // The constructor is private, out of reach of make_shared, hence the plain new.
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

// Has no failure to return, so a side below 1 becomes 1: 0 x 5 gives a 1 x 5 texture.
std::shared_ptr<Texture> Texture::Filled(int width, int height, Color32 color, std::string name) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // One byte value throughout (clear, white, black: a font atlas starts clear) is a plain fill.
    if (color.r == color.g && color.g == color.b && color.b == color.a) {
        return std::shared_ptr<Texture>(
            new Texture(width, height, std::vector<std::uint8_t>(size, color.r), std::move(name)));
    }
    std::vector<std::uint8_t> rgba(size);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

Result<std::shared_ptr<Texture>> Texture::DecodeWhenNeeded(std::string bytes, std::string name) {
    using R = Result<std::shared_ptr<Texture>>;
    if (Status s = CheckPngHeader(std::string_view(bytes).substr(0, 24), name); !s) {
        return R::Failure(s.error());
    }
    // An int is enough here: the header check has already limited both sides to kMaxSide.
    auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    // The size is read before the next statement moves the bytes away.
    auto tex = std::shared_ptr<Texture>(new Texture(be32(16), be32(20), {}, std::move(name)));
    tex->encoded_ = std::make_shared<const std::string>(std::move(bytes));
    // The constructor leaves this true with no pixels behind it; it must be false before anyone
    // else sees the texture. No lock is needed while only this function holds it.
    tex->pixelsHeld_ = false;
    return tex;
}

void Texture::EnsurePixels() const {
    // Caller holds pixelsLock_.
    if (pixelsHeld_) {
        return;
    }
    // Set before the outcome is known, so a broken PNG is decoded and logged once, not at every
    // read.
    pixelsHeld_ = true;
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    auto decoded = Decode(*encoded_, name_);
    // Other methods index pixels_ by width_ and height_, so pixels of another size must not be
    // taken over.
    if (decoded && decoded.value()->width_ == width_ && decoded.value()->height_ == height_) {
        pixels_ = std::move(decoded.value()->pixels_);
        return;
    }
    Log::Error(decoded ? "image '" + name_ + "' decodes to another size than its header says"
                       : decoded.error());
    // Transparent pixels of the full size keep that indexing valid after a failure.
    pixels_.assign(size, 0);
}

// The lock covers the decoding, not the caller's use of the reference: nothing may edit or drop
// the pixels while it is being read.
const std::vector<std::uint8_t>& Texture::pixels() const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    EnsurePixels();
    return pixels_;
}

void Texture::CopyPixelsTo(std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    if (!pixelsHeld_) {
        // pixelsHeld_ stays false, so a later call decodes again.
        Status decoded = Png::DecodeInto(*encoded_, kMaxSide, order, width_, height_, out, pitch);
        if (decoded) {
            return;
        }
        // As when the pixels are read: the error is logged and the image is transparent.
        Log::Error("cannot decode image '" + name_ + "': " + decoded.error());
        // Cleared row by row, because the bytes between rowBytes and pitch are not part of the
        // image: at width 3 and pitch 256, 12 bytes per row are written.
        for (int y = 0; y < height_; ++y) {
            std::fill_n(out + pitch * static_cast<std::size_t>(y), rowBytes, std::uint8_t{0});
        }
        return;
    }
    CopyHeldRows(0, height_, out, pitch, order);
}

void Texture::CopyRowsTo(int first, int end, std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    EnsurePixels();
    // Limited to the rows that exist. With first = -2, row 0 is the one written at out; an empty
    // range writes nothing.
    CopyHeldRows(std::max(first, 0), std::min(end, height_), out, pitch, order);
}

void Texture::CopyHeldRows(int first, int end, std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const {
    // Caller holds pixelsLock_ and the pixels are in memory.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int y = first; y < end; ++y) {
        const std::uint8_t* src = pixels_.data() + rowBytes * static_cast<std::size_t>(y);
        std::uint8_t* dst = out + pitch * static_cast<std::size_t>(y - first);
        if (order == Png::ChannelOrder::Rgba) {
            std::copy_n(src, rowBytes, dst);
            continue;
        }
        // Any order but Rgba swaps red and blue: 10, 20, 30, 40 becomes 30, 20, 10, 40.
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            dst[i] = src[i + 2];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i];
            dst[i + 3] = src[i + 3];
        }
    }
}

std::unique_ptr<Png::RowReader> Texture::OpenRows(Png::ChannelOrder order) const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    if (pixelsHeld_ || encoded_ == nullptr) {
        return nullptr;
    }
    // The reader gets the shared PNG bytes, so an edit that resets encoded_ does not free them
    // under a decode in progress.
    return std::make_unique<Png::RowReader>(encoded_, kMaxSide, order, width_, height_);
}

void Texture::DropPixels() const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    if (encoded_ != nullptr && pixelsHeld_) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        // The picture is the same, so the version does not go up.
        std::vector<std::uint8_t>().swap(pixels_);
        pixelsHeld_ = false;
    }
}

bool Texture::pixelsHeld() const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    return pixelsHeld_;
}

bool Texture::redecodable() const {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    return encoded_ != nullptr;
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& file) {
    Result<std::string> bytes = Files::ReadAll(file);
    if (!bytes) {
        return Result<std::shared_ptr<Texture>>::Failure("cannot load image '" + file + "': " + bytes.error());
    }
    return Decode(bytes.value(), file);
}

// Decodes at once and keeps no PNG, so DropPixels does nothing to the result.
Result<std::shared_ptr<Texture>> Texture::Decode(std::string_view bytes, std::string name) {
    using R = Result<std::shared_ptr<Texture>>;
    if (Status s = CheckPngHeader(bytes.substr(0, 24), name); !s) {
        return R::Failure(s.error());
    }
    Result<Png::Image> image = Png::Decode(bytes, kMaxSide);
    if (!image) {
        return R::Failure("cannot decode image '" + name + "': " + image.error());
    }
    return Create(image.value().width, image.value().height, std::move(image.value().rgba), std::move(name));
}

// Call it without pixelsLock_: the mutex is not recursive, so anything reading this texture's
// pixels from here would block.
void Texture::Changed() {
    ++version_;
    SceneChanges::PictureChanged();
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    std::lock_guard<std::mutex> guard(pixelsLock_);
    EnsurePixels();
    // Four bytes per pixel, row after row: at width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 =
    // 92.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(pixelsLock_);
        // Must come before the reset: the pixels around the edited one can only come from the PNG.
        EnsurePixels();
        encoded_.reset();  // the pixels are its own now
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    Changed();
}

void Texture::CopyIn(int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (rgba == nullptr || w <= 0 || h <= 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(pixelsLock_);
        EnsurePixels();
        encoded_.reset();
        // Columns x0 to x1 (exclusive) are the part inside. With x = -2, w = 5 and a width of 10
        // they are 0 to 3, and each source row is read from its third pixel.
        const int x0 = std::max(0, x);
        const int x1 = std::min(width_, x + w);
        if (x1 <= x0) {
            return;
        }
        // The source offset uses row - y, so rows cut off above the image are skipped in the block
        // too.
        for (int row = std::max(0, y); row < std::min(height_, y + h); ++row) {
            const std::uint8_t* src =
                rgba + (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x0 - x)) * 4;
            std::copy_n(src, static_cast<std::size_t>(x1 - x0) * 4,
                        pixels_.begin() + (static_cast<std::ptrdiff_t>(row) * width_ + x0) * 4);
        }
    }
    Changed();
}

bool Texture::SetPixels(const std::vector<std::uint8_t>& rgba) {
    {
        std::lock_guard<std::mutex> guard(pixelsLock_);
        if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
            return false;
        }
        pixels_ = rgba;
        // Nothing is decoded first, as every pixel is replaced; the flag must be set because a
        // deferred texture may not have held any.
        pixelsHeld_ = true;
        encoded_.reset();
    }
    Changed();
    return true;
}

void Texture::SetFilter(Filter filter) {
    // Setting the same filter again must not raise the version, which would make renderers upload
    // for nothing.
    if (filter != filter_) {
        filter_ = filter;
        Changed();
    }
}

}  // namespace engine
