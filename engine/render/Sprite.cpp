/*
 * Builds a sprite and derives its normalised texture rectangles on each call from the pixel
 * rectangle and the texture's size. The inner rectangle is the outer one shrunk by the borders, so
 * both share the bottom-up y direction.
 */
#include "engine/render/Sprite.h"

namespace engine {

// The rectangle and borders are stored unchecked. A zero, negative or NaN pixelsPerUnit fails the
// comparison and becomes 100.
Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, RectI rect, SpriteBorder border,
               Vector2 pivot, float pixelsPerUnit, SpriteBorder padding)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      border_(border),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : kDefaultPixelsPerUnit),
      padding_(padding) {}

// With a 100 pixel high texture, y = 10 and h = 20 give yMin = (100 - 30) / 100 = 0.7 and yMax =
// 0.9.
UVRect Sprite::OuterUV() const {
    if (!texture_) {
        return {};
    }
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());
    return {rect_.x / tw, (th - static_cast<float>(rect_.y + rect_.h)) / th, (rect_.x + rect_.w) / tw,
            (th - static_cast<float>(rect_.y)) / th};
}

UVRect Sprite::InnerUV() const {
    if (!texture_) {
        return {};
    }
    const float tw = static_cast<float>(texture_->width());
    const float th = static_cast<float>(texture_->height());
    UVRect o = OuterUV();
    return {o.xMin + border_.left / tw, o.yMin + border_.bottom / th, o.xMax - border_.right / tw,
            o.yMax - border_.top / th};
}

}  // namespace engine
