#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/base/Utf8.h"

namespace engine {

namespace {

std::map<std::uint64_t, std::unique_ptr<FontAtlas>>& Atlases() {
    static std::map<std::uint64_t, std::unique_ptr<FontAtlas>> atlases;
    return atlases;
}

}  // namespace

FontAtlas& FontAtlas::For(const std::shared_ptr<const Font>& font) {
    auto& all = Atlases();
    auto it = all.find(font->id());
    if (it == all.end()) {
        it = all.emplace(font->id(), std::make_unique<FontAtlas>(font)).first;
    }
    return *it->second;
}

void FontAtlas::ClearAll() {
    Atlases().clear();
}

FontAtlas::FontAtlas(std::shared_ptr<const Font> font)
    : font_(std::move(font)), texture_(Texture::Filled(width_, height_, Color32{}, "font-atlas")) {}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > width_) {
        return false;
    }
    // A glyph that fits neither the shelf nor a new one leaves the shelves as they were: the
    // shelf it could not start goes on to the right once the texture grows wider, rather than
    // being given up with the room beside it.
    const bool newShelf = shelfX_ + w + 1 > width_;
    const int top = newShelf ? shelfY_ + shelfH_ + 1 : shelfY_;
    if (top + h + 1 > height_) {
        return false;
    }
    if (newShelf) {
        shelfY_ = top;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void FontAtlas::Grow() {
    // The glyphs so far move over into a texture twice the area, wider first and then taller,
    // so the texture (and the renderer's copy) stays within twice what the glyphs need; the old
    // one goes with its last text.
    const bool wider = width_ <= height_;
    const int newWidth = wider ? width_ * 2 : width_;
    const int newHeight = wider ? height_ : height_ * 2;
    auto grown = Texture::Filled(newWidth, newHeight, Color32{}, "font-atlas");
    grown->CopyIn(0, 0, width_, height_, texture_->pixels().data());
    texture_ = std::move(grown);
    // The current shelf stays the current one: wider, it goes on into the new room at its right;
    // taller, the next shelf starts below it, with the full width, when the glyph needs one.
    width_ = newWidth;
    height_ = newHeight;
    ++version_;
}

FontAtlas::Glyph FontAtlas::Add(std::string_view utf8, int advance) {
    Glyph g;
    g.advance = advance;
    Font::RenderedText r = font_->RenderWhite(utf8);
    if (!r.texture || r.texture->width() <= 0 || r.texture->height() <= 0) {
        return g;
    }
    const int w = r.texture->width();
    const int h = r.texture->height();
    int x = 0;
    int y = 0;
    while (!Place(w, h, x, y)) {
        if (width_ >= 8192 && height_ >= 8192) {
            return g;  // an image that can never fit draws nothing rather than failing the text
        }
        Grow();
    }
    texture_->CopyIn(x, y, w, h, r.texture->pixels().data());
    g.x = x;
    g.y = y;
    g.w = w;
    g.h = h;
    g.offsetY = r.offsetY;
    g.offsetX = r.offsetX;
    return g;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) {
        return it->second;
    }
    std::string utf8;
    Utf8::Append(utf8, codePoint);
    return glyphs_.emplace(codePoint, Add(utf8, font_->GetAdvance(codePoint))).first->second;
}

const FontAtlas::Glyph& FontAtlas::GetCluster(std::u32string_view cluster) {
    if (cluster.size() == 1) {
        return GetGlyph(cluster.front());
    }
    auto it = clusters_.find(cluster);
    if (it != clusters_.end()) {
        return it->second;
    }
    int advance = 0;
    for (char32_t c : cluster) {
        advance += font_->GetAdvance(c);
    }
    return clusters_.emplace(std::u32string(cluster), Add(Utf8::Encode(cluster), advance)).first->second;
}

}  // namespace engine
