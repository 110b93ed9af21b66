#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class Texture;

// PNG input and output. The encoder is deterministic: the same pixels always give the same bytes
// (with the same zlib), which the generated assets rely on.
class Png {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top
    };
    // Any PNG (palette, grey, 16-bit, interlaced) as 8-bit RGBA, without gamma correction. A
    // header claiming more than `maxSide` pixels on a side is refused before any pixel is read;
    // data that ends early or a chunk that claims more bytes than follow is an error the moment
    // it is read, so a decode takes time in proportion to the bytes given.
    static Result<Image> Decode(std::string_view bytes, int maxSide);
    // The order of the four bytes of a pixel.
    enum class ChannelOrder { Rgba, Bgra };
    // The same decode straight into a caller's buffer of `height` rows `pitch` bytes apart, in
    // `order`: no pixels of its own. An image of another size than width x height is an error;
    // after an error the buffer holds what was read so far.
    static Status DecodeInto(std::string_view bytes, int maxSide, ChannelOrder order, int width, int height,
                             std::uint8_t* out, std::size_t pitch);

    // A decode that goes down the image in steps and keeps its place between them, so that a
    // picture is decoded only as far down as it is used, each row straight into the caller's
    // memory. It keeps the bytes alive itself. An interlaced image (whose passes each span the
    // whole height) is decoded whole at the first step and handed out from there.
    class RowReader {
    public:
        // A reader of an image that must be width x height (the size its header was taken for).
        RowReader(std::shared_ptr<const std::string> bytes, int maxSide, ChannelOrder order, int width,
                  int height);
        ~RowReader();
        RowReader(const RowReader&) = delete;
        RowReader& operator=(const RowReader&) = delete;

        int width() const;
        int height() const;
        // Rows from the top decoded so far.
        int rowsRead() const;
        // Decodes the rows from rowsRead() up to `end` (held within the height): the first of
        // them at `out`, each next one `pitch` bytes further. An error ends the reader: every
        // later step gives the same error at once, and rows not read are left as they were.
        Status ReadRows(int end, std::uint8_t* out, std::size_t pitch);

    private:
        struct State;
        std::unique_ptr<State> state_;
    };

    // How hard the encoder packs: Smallest for files that ship (assets), Fast for pictures written
    // while the game runs (screenshots), at several times the speed and a somewhat larger file.
    // Either decodes to the same pixels.
    enum class Packing { Smallest, Fast };

    // Pixels where they lie: `height` rows from the top, `pitch` bytes apart from `data`, four
    // bytes a pixel in `order`, 8 bits per channel. A render target's own rows are packed so
    // without a copy of the picture.
    struct Rows {
        const std::uint8_t* data = nullptr;
        int width = 0;
        int height = 0;
        std::size_t pitch = 0;
        ChannelOrder order = ChannelOrder::Rgba;
    };

    // RGBA pixels, rows from the top, 8 bits per channel.
    static Result<std::string> Encode(int width, int height, const std::vector<std::uint8_t>& rgba,
                                      Packing packing = Packing::Smallest);
    static Result<std::string> Encode(const Rows& rows, Packing packing = Packing::Smallest);
    // Writes the file atomically: a reader sees the old file or the whole new one.
    static Status Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                        Packing packing = Packing::Smallest);
    static Status Write(const std::string& path, const Texture& texture, Packing packing = Packing::Smallest);
};

}  // namespace engine
