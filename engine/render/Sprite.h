#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

// Nine-slice borders (or padding) of a sprite, in the sprite's pixels, in the toolkit's order.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// Normalised texture rectangle (xMin, yMin, xMax, yMax).
struct UVRect {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    constexpr bool operator==(const UVRect&) const = default;
};

// A rectangle of a texture drawn as one image. Immutable once made; shared by images.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // `rect` is in texture pixels from the image's top-left and must lie inside the texture.
    // `pivot` is normalised from the sprite's bottom-left ((0.5, 0.5) is the centre). `padding`
    // is the margin on each side of `rect` that holds no picture (what a tight packing trimmed).
    Sprite(std::string name, std::shared_ptr<const Texture> texture, RectI rect, SpriteBorder border = {},
           Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit,
           SpriteBorder padding = {});

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const RectI& rect() const { return rect_; }
    const SpriteBorder& border() const { return border_; }
    const SpriteBorder& padding() const { return padding_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in pixels.
    Vector2 size() const { return {static_cast<float>(rect_.w), static_cast<float>(rect_.h)}; }

    // The sprite's rectangle in texture coordinates as the UI toolkit's sprite queries give it:
    // normalised, y measured from the image's bottom. Renderer meshes take v from the top
    // (v_mesh = 1 - v).
    UVRect OuterUV() const;
    // The part inside the nine-slice borders, same convention.
    UVRect InnerUV() const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    RectI rect_;
    SpriteBorder border_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder padding_;
};

}  // namespace engine
