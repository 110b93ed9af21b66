#include "engine/ui/Image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == sprite_) {
        return;
    }
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == overrideSprite_) {
        return;
    }
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

const std::shared_ptr<const Sprite>& Image::activeSprite() const {
    return overrideSprite_ ? overrideSprite_ : sprite_;
}

void Image::SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect_ = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
    fillCenter_ = value;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
    ppuMultiplier_ = std::max(0.01f, value);
    SetAllDirty();
}

float Image::pixelsPerUnit() const {
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : Sprite::kDefaultPixelsPerUnit;
    float reference = 100.0f;
    if (Canvas* c = canvas()) {
        reference = c->referencePixelsPerUnit();
    }
    return reference > 0.0f ? spritePpu / reference : spritePpu / 100.0f;
}

std::shared_ptr<const Texture> Image::mainTexture() const {
    const auto& s = activeSprite();
    // A plain white sprite only carries the colour: the mesh is drawn untextured (a fill).
    if (!s || s == WhiteSprite()) {
        return nullptr;
    }
    return s->texture();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const auto& s = activeSprite();
    if (!s) {
        return;
    }
    if (type_ == Type::Sliced && !s->border().empty()) {
        PopulateSliced(vh, *s);
    } else {
        PopulateSimple(vh, *s);
    }
}

void Image::PopulateSimple(VertexHelper& vh, const Sprite& sprite) {
    Rect r = GetPixelAdjustedRect();
    if (preserveAspect_ && sprite.size().x > 0 && sprite.size().y > 0 && r.width > 0 && r.height > 0) {
        float spriteRatio = sprite.size().x / sprite.size().y;
        float rectRatio = r.width / r.height;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt != nullptr ? rt->pivot() : Vector2{0.5f, 0.5f};
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    UVRect uv = sprite.OuterUV();
    Color32 c = ToColor32(color_);
    // Top-left first (y is up here), the order the renderer draws fastest.
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uv.xMin, uv.yMax});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uv.xMax, uv.yMax});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uv.xMax, uv.yMin});
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uv.xMin, uv.yMin});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Image::PopulateSliced(VertexHelper& vh, const Sprite& sprite) {
    Rect r = GetPixelAdjustedRect();
    float ppu = pixelsPerUnit() * ppuMultiplier_;
    const SpriteBorder& b = sprite.border();
    float left = b.left / ppu;
    float right = b.right / ppu;
    float bottom = b.bottom / ppu;
    float top = b.top / ppu;
    // Borders wider than the rectangle shrink in proportion, so the corners never overlap.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    UVRect outer = sprite.OuterUV();
    UVRect inner = sprite.InnerUV();
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {outer.xMin, inner.xMin, inner.xMax, outer.xMax};
    const float vs[4] = {outer.yMin, inner.yMin, inner.yMax, outer.yMax};
    Color32 c = ToColor32(color_);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter_ && x == 1 && y == 1) {
                continue;
            }
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) {
                continue;
            }
            int start = vh.currentVertCount();
            vh.AddVert({xs[x], ys[y + 1], 0}, c, {us[x], vs[y + 1]});
            vh.AddVert({xs[x + 1], ys[y + 1], 0}, c, {us[x + 1], vs[y + 1]});
            vh.AddVert({xs[x + 1], ys[y], 0}, c, {us[x + 1], vs[y]});
            vh.AddVert({xs[x], ys[y], 0}, c, {us[x], vs[y]});
            vh.AddTriangle(start, start + 1, start + 2);
            vh.AddTriangle(start + 2, start + 3, start);
        }
    }
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || rt == nullptr) {
        return;
    }
    float ppu = pixelsPerUnit();
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size() / ppu);
    SetAllDirty();
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    return s ? s->size().x / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    return s ? s->size().y / pixelsPerUnit() : 0.0f;
}

std::shared_ptr<const Sprite> Image::WhiteSprite() {
    static const std::shared_ptr<const Sprite> white = [] {
        auto tex = Texture::Filled(4, 4, Color32{255, 255, 255, 255}, "white");
        return std::make_shared<const Sprite>("white", tex, RectI{0, 0, 4, 4});
    }();
    return white;
}

std::shared_ptr<const Sprite> Image::LoadSpriteRef(const std::string& ref, const std::string& where) {
    if (ref.empty()) {
        return nullptr;
    }
    if (ref == "#white") {
        return WhiteSprite();
    }
    size_t colon = ref.find(':');
    if (colon != std::string::npos) {
        std::string atlasPath = ref.substr(0, colon);
        std::string name = ref.substr(colon + 1);
        auto atlas = Resources::Load<SpriteAtlas>(atlasPath);
        if (!atlas) {
            Log::Error(where + ": sprite atlas \"" + atlasPath + "\" cannot be loaded: " + atlas.error());
            return nullptr;
        }
        auto sprite = atlas->GetSprite(name);
        if (!sprite) {
            Log::Error(where + ": sprite atlas \"" + atlasPath + "\" has no sprite \"" + name + "\"");
        }
        return sprite;
    }
    auto sprite = Resources::Load<Sprite>(ref);
    if (!sprite) {
        Log::Error(where + ": sprite \"" + ref + "\" cannot be loaded: " + sprite.error());
        return nullptr;
    }
    return sprite.shared();
}

void Image::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Graphic::Deserialize(fields, ctx);
    auto it = fields.find("sprite");
    if (it != fields.end()) {
        if (it->is_string()) {
            SetSprite(LoadSpriteRef(it->get<std::string>(), ctx.sourceName()));
        } else if (it->is_object()) {
            std::string atlas = it->value("atlas", std::string());
            std::string name = it->value("name", std::string());
            std::string path = it->value("path", std::string());
            SetSprite(LoadSpriteRef(atlas.empty() ? path : atlas + ":" + name, ctx.sourceName()));
        } else if (!it->is_null()) {
            Log::Error(ctx.sourceName() + ": field \"sprite\" must be a text or {atlas, name} / {path}");
        }
    }
    auto t = fields.find("type");
    if (t != fields.end()) {
        if (t->is_string()) {
            std::string s = t->get<std::string>();
            if (s == "Simple" || s == "Sliced") {
                SetType(s == "Sliced" ? Type::Sliced : Type::Simple);
            } else {
                Log::Error(ctx.sourceName() + ": image type \"" + s + "\" is not Simple or Sliced");
            }
        } else {
            int v = 0;
            if (ctx.Read(fields, "type", v)) {
                SetType(v == 1 ? Type::Sliced : Type::Simple);
            }
        }
    }
    ctx.Read(fields, "preserveAspect", preserveAspect_);
    ctx.Read(fields, "fillCenter", fillCenter_);
    float m = ppuMultiplier_;
    if (ctx.Read(fields, "pixelsPerUnitMultiplier", m)) {
        SetPixelsPerUnitMultiplier(m);
    }
}

}  // namespace engine
