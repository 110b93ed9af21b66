#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/Png.h"

namespace engine {

// One 8-bit RGBA pixel, straight (not premultiplied) alpha.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

// An image kept as CPU pixels: RGBA, 4 bytes per pixel, rows from the top. Renderers upload it
// lazily, each into its own GPU texture, and upload again after the pixels change (version()).
// Always held through a shared_ptr so renderers can tell when it is gone.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    enum class Filter { Linear, Point };
    // Largest width and height a decoded image may have.
    static constexpr int kMaxSide = 8192;

    // `rgba` must hold width * height * 4 bytes; sizes must be positive.
    static Result<std::shared_ptr<Texture>> Create(int width, int height, std::vector<std::uint8_t> rgba,
                                                   std::string name = {});
    // A texture filled with one colour.
    static std::shared_ptr<Texture> Filled(int width, int height, Color32 color, std::string name = {});
    // Decodes a PNG, the only picture format read, from a file or from memory. Other bytes, and
    // a PNG whose header claims more than kMaxSide pixels on a side, are refused before decoding.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::string& file);
    static Result<std::shared_ptr<Texture>> Decode(std::string_view bytes, std::string name);
    // A PNG whose pixels are decoded when first needed: the header is checked now (size, limit),
    // the compressed bytes are kept. Such a texture can drop its pixels again (DropPixels) and
    // decode them anew when read; a body that does not decode gives transparent pixels (logged).
    static Result<std::shared_ptr<Texture>> DecodeWhenNeeded(std::string bytes, std::string name);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Decodes a deferred texture first. The reference lasts until the pixels change or drop.
    const std::vector<std::uint8_t>& pixels() const;
    // Writes the pixels, rows `pitch` bytes apart, into `out` (height * pitch bytes) in `order`.
    // A deferred texture whose pixels are not in memory decodes straight into `out` and keeps
    // none, so an upload holds one copy of the image, not two.
    void CopyPixelsTo(std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const;
    // Rows `first` to `end` (exclusive) of the pixels in memory, row `first` at `out`, the next
    // `pitch` bytes further; a deferred texture decodes its pixels first, as pixels() does.
    void CopyRowsTo(int first, int end, std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const;
    // A decode of a deferred texture's rows in steps from the top, each row straight into the
    // caller's memory and none kept here, so an upload decodes only as far down as it draws.
    // Null when the pixels are in memory or the texture has no PNG to decode them from: then
    // CopyRowsTo gives them.
    std::unique_ptr<Png::RowReader> OpenRows(Png::ChannelOrder order) const;
    // Frees the pixels of a texture that can decode them again (see DecodeWhenNeeded), once
    // a renderer holds its copy; a no-op for any other texture.
    void DropPixels() const;
    // Whether the pixels are in memory now.
    bool pixelsHeld() const;
    // Whether the pixels can be decoded again from the PNG, so that DropPixels frees them.
    bool redecodable() const;

    // Outside the image gives a transparent black pixel.
    Color32 GetPixel(int x, int y) const;
    // Outside the image does nothing.
    void SetPixel(int x, int y, Color32 color);
    // Copies a w x h block of RGBA rows into the texture at (x, y); the part outside is left out.
    void CopyIn(int x, int y, int w, int h, const std::uint8_t* rgba);
    // Replaces all pixels (same size); false when the size does not match.
    bool SetPixels(const std::vector<std::uint8_t>& rgba);

    Filter filter() const { return filter_; }
    void SetFilter(Filter filter);

    // Never reused within a process; identifies the texture in renderer caches.
    std::uint64_t id() const { return id_; }
    // Goes up with every change of pixels or filter.
    std::uint64_t version() const { return version_; }

private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
    // A new version: renderers upload again, the next frame is drawn.
    void Changed();
    void EnsurePixels() const;
    void CopyHeldRows(int first, int end, std::uint8_t* out, std::size_t pitch, Png::ChannelOrder order) const;

    std::string name_;
    int width_;
    int height_;
    mutable std::mutex pixelsLock_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool pixelsHeld_ = true;
    // The PNG a deferred texture decodes from, shared with the step decodes of its uploads;
    // null once the pixels changed.
    std::shared_ptr<const std::string> encoded_;
    Filter filter_ = Filter::Linear;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
