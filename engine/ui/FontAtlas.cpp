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

FontAtlas::FontAtlas(std::shared_ptr<const Font> font) : font_(std::move(font)) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > width_) {
        return false;
    }
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > height_) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void FontAtlas::Grow() {
    int newW = width_ * 2;
    int newH = height_ * 2;
    std::vector<std::uint8_t> grown(static_cast<size_t>(newW) * newH * 4, 0);
    for (int row = 0; row < height_; ++row) {
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(row) * width_ * 4, width_ * 4,
                    grown.begin() + static_cast<std::ptrdiff_t>(row) * newW * 4);
    }
    pixels_.swap(grown);
    // Shelves continue below the old content, using the full new width.
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
    width_ = newW;
    height_ = newH;
    texture_.reset();
    dirty_ = true;
    ++version_;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) {
        return it->second;
    }
    Glyph g;
    g.advance = font_->GetAdvance(codePoint);
    std::string utf8;
    Utf8::Append(utf8, codePoint);
    Font::RenderedText r = font_->RenderWhite(utf8);
    if (r.texture && r.texture->width() > 0 && r.texture->height() > 0) {
        int w = r.texture->width();
        int h = r.texture->height();
        int x = 0;
        int y = 0;
        while (!Place(w, h, x, y)) {
            if (width_ >= 8192) {
                // A glyph that can never fit draws nothing rather than failing the text.
                return glyphs_.emplace(codePoint, g).first->second;
            }
            Grow();
        }
        const std::vector<std::uint8_t>& src = r.texture->pixels();
        for (int row = 0; row < h; ++row) {
            std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(row) * w * 4, w * 4,
                        pixels_.begin() + (static_cast<std::ptrdiff_t>(y + row) * width_ + x) * 4);
        }
        g.x = x;
        g.y = y;
        g.w = w;
        g.h = h;
        g.offsetY = r.offsetY;
        g.offsetX = r.offsetX;
        dirty_ = true;
    }
    return glyphs_.emplace(codePoint, g).first->second;
}

void FontAtlas::Commit() {
    if (!dirty_) {
        return;
    }
    if (!texture_) {
        auto created = Texture::Create(width_, height_, pixels_, "font-atlas");
        if (created) {
            texture_ = created.value();
        }
    } else {
        texture_->SetPixels(pixels_);
    }
    dirty_ = false;
}

}  // namespace engine
