/*
 * Builds an image mesh as a three by three grid of quads with the middle cell left out, the hole
 * being given by Center, Width and Height. OnPopulateMesh works out four stops per axis for
 * positions and texture coordinates, and AddQuad appends each cell with four vertices of its own.
 * RoundRect adds fans that fill the hole's corners; it refers to grid vertices by fixed index, so
 * the helper must already hold that grid from its first vertex on.
 */
#include "widgets/ImageWithHole.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

namespace widgets {

using engine::Vector2;

namespace {

// `value` held within lo..hi; lo when the range is empty.
float Hold(float value, float lo, float hi) {
    // The outer max lets `lo` win: value 5 with lo 8 and hi 3 gives 8.
    return std::max(lo, std::min(value, hi));
}

}  // namespace

ImageWithHole::ImageWithHole(const ImageWithHole& other)
    : Image(other),
      Center(other.Center),
      Height(other.Height),
      Width(other.Width),
      Radius(other.Radius),
      TriangleNum(other.TriangleNum) {}

void ImageWithHole::OnPopulateMesh(engine::VertexHelper& vh) {
    engine::UVRect outer;
    engine::UVRect inner;
    engine::SpriteBorder padding;
    // The texture stops and padding are the assigned sprite's even while an override is shown.
    if (const auto& assigned = sprite()) {
        outer = assigned->OuterUV();
        inner = assigned->InnerUV();
        padding = assigned->padding();
    }
    const engine::Rect r = GetPixelAdjustedRect();
    float ppu = pixelsPerUnit();
    // Zero would spoil the padding divisions below.
    if (ppu == 0.0f) {
        ppu = 1.0f;
    }

    const float x0 = r.x + padding.left / ppu;
    const float y0 = r.y + padding.bottom / ppu;
    const float x3 = r.x + r.width - padding.right / ppu;
    const float y3 = r.y + r.height - padding.top / ppu;
    // Held so that the stops keep their order. With edges -100 and 100, Center.x 80 and Width 60,
    // the hole runs from 50 to 100 instead of 110, and the right column has no width.
    const float x1 = Hold(Center.x - Width / 2.0f, x0, x3);
    const float y1 = Hold(Center.y - Height / 2.0f, y0, y3);
    s_VertScratch = {Vector2{x0, y0}, Vector2{x1, y1}, Vector2{Hold(Center.x + Width / 2.0f, x1, x3), Hold(Center.y + Height / 2.0f, y1, y3)},
                     Vector2{x3, y3}};
    // The sprite's inner stops fall on the hole's edges, so its border areas stretch over the
    // cells around the hole.
    s_UVScratch = {Vector2{outer.xMin, outer.yMin}, Vector2{inner.xMin, inner.yMin}, Vector2{inner.xMax, inner.yMax},
                   Vector2{outer.xMax, outer.yMax}};

    vh.Clear();
    // Cells go column by column, each from the bottom up. The anchor indices in RoundRect depend
    // on this order and on four vertices per quad.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) {
                continue;  // the hole
            }
            AddQuad(vh, {s_VertScratch[i].x, s_VertScratch[j].y}, {s_VertScratch[i + 1].x, s_VertScratch[j + 1].y},
                    engine::ToColor32(color()), {s_UVScratch[i].x, s_UVScratch[j].y},
                    {s_UVScratch[i + 1].x, s_UVScratch[j + 1].y});
        }
    }
}

void ImageWithHole::AddQuad(engine::VertexHelper& vh, Vector2 posMin, Vector2 posMax, engine::Color32 color,
                            Vector2 uvMin, Vector2 uvMax) {
    const int n = vh.currentVertCount();
    vh.AddVert({posMin.x, posMin.y, 0.0f}, color, {uvMin.x, uvMin.y});
    vh.AddVert({posMin.x, posMax.y, 0.0f}, color, {uvMin.x, uvMax.y});
    vh.AddVert({posMax.x, posMax.y, 0.0f}, color, {uvMax.x, uvMax.y});
    vh.AddVert({posMax.x, posMin.y, 0.0f}, color, {uvMax.x, uvMin.y});
    vh.AddTriangle(n, n + 1, n + 2);
    vh.AddTriangle(n + 2, n + 3, n);
}

// Borders are first scaled with the size, then shrunk together if they do not fit. With both sizes
// 100, borders of 150 and 50 sum to 200, so they are halved to 75 and 25.
engine::SpriteBorder ImageWithHole::GetAdjustedBorders(engine::SpriteBorder border,
                                                       const engine::Rect& adjustedRect) const {
    const engine::Rect own = rectTransform() != nullptr ? rectTransform()->rect() : engine::Rect{};
    auto fit = [](float& low, float& high, float ownSize, float adjustedSize) {
        if (ownSize != 0.0f) {
            const float scale = adjustedSize / ownSize;
            low *= scale;
            high *= scale;
        }
        const float sum = low + high;
        if (sum != 0.0f && adjustedSize < sum) {
            const float scale = adjustedSize / sum;
            low *= scale;
            high *= scale;
        }
    };
    fit(border.left, border.right, own.width, adjustedRect.width);
    fit(border.bottom, border.top, own.height, adjustedRect.height);
    return border;
}

void ImageWithHole::RoundRect(engine::VertexHelper& vh) const {
    // Also keeps the division for `step` away from zero.
    if (TriangleNum < 1) {
        return;
    }
    const engine::Color32 c = engine::ToColor32(color());
    engine::UVRect outer;
    if (const auto& shown = activeSprite()) {
        outer = shown->OuterUV();
    }
    float r = Radius;
    // The arcs of two neighbouring corners may meet but not overlap: Width 100, Height 40 and
    // Radius 30 give 20. A negative radius becomes 0.
    r = std::min(r, Width / 2.0f);
    r = std::min(r, Height / 2.0f);
    r = std::max(r, 0.0f);

    struct Corner {
        Vector2 centre;
        int anchor;
    };
    const float halfW = Width / 2.0f;
    const float halfH = Height / 2.0f;
    // The anchors are the grid vertices at the hole's corners. Index 25 is the second vertex of
    // the seventh quad (24 to 27), the right-hand middle cell; that is its upper left corner and
    // so the hole's upper right.
    const Corner corners[4] = {
        {{Center.x + halfW - r, Center.y + halfH - r}, 25},
        {{Center.x - halfW + r, Center.y + halfH - r}, 6},
        {{Center.x - halfW + r, Center.y - halfH + r}, 2},
        {{Center.x + halfW - r, Center.y - halfH + r}, 14},
    };
    const float step = 1.5707964f / static_cast<float>(TriangleNum);
    float a = 0.0f;
    for (const Corner& corner : corners) {
        const int b = vh.currentVertCount();
        for (int k = 0; k <= TriangleNum; ++k) {
            const float x = corner.centre.x + r * std::cos(a);
            const float y = corner.centre.y + r * std::sin(a);
            const float u = (outer.xMin + outer.xMax) / 2.0f + (outer.xMax - outer.xMin) * x / Width;
            const float v = (outer.yMin + outer.yMax) / 2.0f + (outer.yMax - outer.yMin) * y / Height;
            vh.AddVert({x, y, 0.0f}, c, {u, v});
            a += step;
        }
        for (int j = 0; j < TriangleNum; ++j) {
            vh.AddTriangle(corner.anchor, b + j + 1, b + j);
        }
        // The loop steps once past the end of the arc. With TriangleNum 2 it adds three eighth
        // turns, and taking one back starts the next corner at a quarter turn.
        a -= step;
    }
}

void ImageWithHole::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    Image::Deserialize(fields, ctx);
    ctx.Read(fields, "Center", Center);
    ctx.Read(fields, "Height", Height);
    ctx.Read(fields, "Width", Width);
    ctx.Read(fields, "Radius", Radius);
    ctx.Read(fields, "TriangleNum", TriangleNum);
}

std::vector<engine::FieldInfo> ImageWithHole::EditorFields() {
    return {
        {.name = "Center"},
        {.name = "Height"},
        {.name = "Width"},
        {.name = "Radius"},
        {.name = "TriangleNum", .range = engine::FieldRange{kMinTriangleNum, kMaxTriangleNum}},
    };
}

}  // namespace widgets
