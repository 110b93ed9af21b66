/*
 * Drawing happens in a CPU pixel buffer of four bytes per pixel, which is handed to the texture
 * once a whole operation is done. Shapes and composites clip to the target and go pixel by pixel
 * through one blend routine; quads and circles are reduced to convex polygons first. Copying,
 * clearing and shading write the buffer directly, replacing what was there. The size is taken from
 * the texture, so buffer and texture must keep the same dimensions.
 */
#include "engine/ui/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/SharedAssets.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

// If either side is bad, both become 1: 0 x 50 gives 1 x 1, not 1 x 50.
RenderTexture::RenderTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not positive; using 1 x 1");
        width = height = 1;
    }
    // The cast comes first so that the product is computed in size_t rather than int. The buffer
    // must be filled before the texture is created from it, and width() and height() can't be used
    // until that is done.
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    texture_ = Texture::Create(width, height, pixels_, "render-texture").value();
}

// Blend and the pixel loops touch pixels_ only, while texture() and GetPixel go to texture_. A new
// drawing method therefore has to end with this call, once per operation rather than per pixel.
void RenderTexture::Commit() {
    texture_->SetPixels(pixels_);
}

void RenderTexture::Clear(Color color) {
    Color32 c = ToColor32(color);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
    Commit();
}

// Source-over in straight alpha, clipped to the target; the caller commits. Colours are weighted
// by their alphas and divided by the resulting alpha, so a half-transparent red over an empty
// pixel stays full red with its own alpha instead of darkening. Over opaque black, white with
// alpha 128 gives 128 per channel and alpha 255.
void RenderTexture::Blend(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || c.a == 0) {
        return;
    }
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width() + x) * 4];
    float a = c.a / 255.0f;
    float da = p[3] / 255.0f;
    float outA = a + da * (1.0f - a);
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        if (outA <= 0.0f) {
            return std::uint8_t{0};
        }
        float v = (s * a + d * da * (1.0f - a)) / outA;
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
}

// Needs at least one point, as points[0] is read unconditionally. The box is rounded outwards, so
// callers still test each pixel: x from 2.3 to 5.1 gives columns 2 to 6. A shape wholly off the
// target gives a start beyond its end, for example 120 to 99 on a target 100 wide, and the
// callers' loops then do not run.
RenderTexture::Box RenderTexture::PixelBox(const Vector2* points, size_t count) const {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return {std::max(0, static_cast<int>(std::floor(minX))), std::min(width() - 1, static_cast<int>(std::ceil(maxX))),
            std::max(0, static_cast<int>(std::floor(minY))), std::min(height() - 1, static_cast<int>(std::ceil(maxY)))};
}

void RenderTexture::FillConvex(const std::vector<Vector2>& pts, Color color) {
    if (pts.size() < 3) {
        return;
    }
    const auto [x0, x1, y0, y1] = PixelBox(pts.data(), pts.size());
    Color32 c = ToColor32(color);
    // Inside when the pixel centre is on the same side of every edge (either winding).
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f;
            float py = y + 0.5f;
            bool pos = false;
            bool neg = false;
            for (size_t i = 0; i < pts.size(); ++i) {
                const Vector2& a = pts[i];
                const Vector2& b = pts[(i + 1) % pts.size()];
                // The sign tells on which side of edge a-b the pixel centre lies. A centre exactly
                // on an edge gives zero, sets neither flag and so doesn't exclude the pixel.
                float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                pos = pos || cross > 0.0f;
                neg = neg || cross < 0.0f;
            }
            if (!(pos && neg)) {
                Blend(x, y, c);
            }
        }
    }
    Commit();
}

void RenderTexture::FillQuad(const std::array<Vector2, 4>& q, Color color) {
    FillConvex({q[0], q[1], q[2], q[3]}, color);
}

// The circle is drawn as a 32-sided polygon with its corners on the circle. The sides fall short
// of the true curve by at most about 0.5% of the radius, roughly half a pixel at radius 100.
void RenderTexture::FillCircle(Vector2 centre, float radius, Color color) {
    std::vector<Vector2> pts;
    const int n = 32;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / n;
        pts.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    FillConvex(pts, color);
}

void RenderTexture::DrawOver(const RenderTexture& source) {
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            // Integer division rounds down, so with x below width() the result stays below the
            // source's width. Going from 8 columns to 4, target column 3 reads source column 6.
            int sx = x * source.width() / width();
            int sy = y * source.height() / height();
            const std::uint8_t* s = &source.pixels_[(static_cast<size_t>(sy) * source.width() + sx) * 4];
            Blend(x, y, Color32{s[0], s[1], s[2], s[3]});
        }
    }
    Commit();
}

// Alpha is copied along with the colour and nothing is blended, so a transparent source pixel
// makes the target pixel transparent, where DrawOver would leave it as it was.
void RenderTexture::CopyFrom(const RenderTexture& source) {
    if (source.width() == width() && source.height() == height()) {
        pixels_ = source.pixels_;
    } else {
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                int sx = x * source.width() / width();
                int sy = y * source.height() / height();
                std::copy_n(&source.pixels_[(static_cast<size_t>(sy) * source.width() + sx) * 4], 4,
                            &pixels_[(static_cast<size_t>(y) * width() + x) * 4]);
            }
        }
    }
    Commit();
}

void RenderTexture::FillTexturedQuad(const std::array<Vector2, 4>& q, const std::array<Vector2, 4>& uv,
                                     const Texture& texture, Color tint) {
    // The affine map from target pixels to texture coordinates through corners 0, 1 and 3.
    const Vector2 e1 = q[1] - q[0];
    const Vector2 e3 = q[3] - q[0];
    // The signed area of the parallelogram. Near zero the corners lie on a line and the map can't
    // be inverted. A negative value, from the other winding, works as well because the sign
    // cancels in the divisions below.
    const float det = e1.x * e3.y - e1.y * e3.x;
    if (std::fabs(det) < 1e-6f) {
        return;
    }
    const auto [x0, x1, y0, y1] = PixelBox(q.data(), q.size());
    const std::vector<std::uint8_t>& src = texture.pixels();
    const int tw = texture.width();
    const int th = texture.height();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Solves d = a * e1 + b * e3 for the pixel centre. With corner 0 at (0, 0), corner 1
            // at (10, 0) and corner 3 at (0, 20), det is 200; pixel (2, 5) has d = (2.5, 5.5), so
            // a = 0.25 and b = 0.275.
            const Vector2 d{x + 0.5f - q[0].x, y + 0.5f - q[0].y};
            const float a = (d.x * e3.y - d.y * e3.x) / det;  // along corner 0 -> 1
            const float b = (e1.x * d.y - e1.y * d.x) / det;  // along corner 0 -> 3
            // The far edges are excluded, which leaves a centre lying on one to a neighbouring
            // quad that starts there, so it isn't blended twice.
            if (a < 0.0f || a >= 1.0f || b < 0.0f || b >= 1.0f) {
                continue;
            }
            // uv[2] is not read: the fourth corner's coordinates follow from the other three.
            const Vector2 t = uv[0] + (uv[1] - uv[0]) * a + (uv[3] - uv[0]) * b;
            // A coordinate of exactly 1 would index one past the last texel. Coordinates outside
            // 0..1 repeat the edge texel; they do not wrap.
            const int tx = std::clamp(static_cast<int>(t.x * static_cast<float>(tw)), 0, tw - 1);
            const int ty = std::clamp(static_cast<int>(t.y * static_cast<float>(th)), 0, th - 1);
            const std::uint8_t* p = &src[(static_cast<size_t>(ty) * tw + tx) * 4];
            Blend(x, y, ToColor32(Color{p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                                        p[3] / 255.0f * tint.a}));
        }
    }
    Commit();
}

namespace {

// 0..1 to 0..255, nearest (a full-target pass converts every pixel: no library rounding call).
std::uint8_t ToByte(float v) {
    // Clamping before adding the half keeps the sum at 255.5 or less, which truncates to 255. An
    // input of 0.5 gives 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void RenderTexture::Shade(const std::function<Color(int x, int y, Color present)>& shade) {
    constexpr float k = 1.0f / 255.0f;
    const int w = width();
    const int h = height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * w + x) * 4];
            // The callback gets the pixel's colour from before this pass, and its result replaces
            // the pixel without blending, alpha included.
            const Color c = shade(x, y, Color{p[0] * k, p[1] * k, p[2] * k, p[3] * k});
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(c.a);
        }
    }
    Commit();
}

std::shared_ptr<RenderTexture> RenderTexture::Load(std::string_view path) {
    return SharedAssets<RenderTexture>::Load(
        "RenderTexture", path, [](const nlohmann::json& file, std::string& error) -> std::shared_ptr<RenderTexture> {
            // A missing key, a string or a fractional number such as 64.5 reads as 0, which the
            // range check below rejects.
            auto side = [&file](const char* key) {
                auto it = file.find(key);
                return it != file.end() && it->is_number_integer() ? it->get<long long>() : 0LL;
            };
            const long long w = side("width");
            const long long h = side("height");
            // The check is made on long long, before the narrowing to int, so a huge number can't
            // wrap round into the accepted range. The message spells out the limit and has to
            // change along with kMaxSide.
            if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
                error = "\"width\" and \"height\" must be whole numbers from 1 to 4096";
                return nullptr;
            }
            return std::make_shared<RenderTexture>(static_cast<int>(w), static_cast<int>(h));
        });
}

}  // namespace engine
