/*
 * Lays out a string with a font and fills the graphic's mesh with quads. Setters store a property
 * and mark the graphic dirty; BeforeMesh compares atlas versions, and OnPopulateMesh runs the
 * generator and keeps the atlas texture and version it used. Drawing and the preferred sizes both
 * take their properties from GetGenerationSettings, so they agree on font, spacing and wrapping.
 */
#include "engine/ui/Text.h"

#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/FontAtlas.h"

namespace engine {

namespace {

// Deserialize casts the index of a name to TextAnchor, so the order must match the enum's values
// 0..8.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

void Text::SetText(std::string value) {
    if (value == text_) {
        return;
    }
    text_ = std::move(value);
    SetAllDirty();
}

void Text::SetFontName(std::string name) {
    fontName_ = std::move(name);
    SetAllDirty();
}

void Text::SetFontSize(int size) {
    fontSize_ = std::clamp(size, 1, 1000);
    SetAllDirty();
}

void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    SetAllDirty();
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    hOverflow_ = mode;
    SetAllDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    vOverflow_ = mode;
    SetAllDirty();
}

void Text::SetLineSpacing(float value) {
    lineSpacing_ = value;
    SetAllDirty();
}

void Text::SetSupportRichText(bool value) {
    if (value == richText_) {
        return;
    }
    richText_ = value;
    SetAllDirty();
}

// Looks first at this component's last font, then at the built-in fonts, then at the file fonts
// shared by all texts. The key joins name, size and weight: "Default" at 14 in bold gives
// Default|14|b. The setters need not reset the cache, because after a change the key no longer
// matches.
std::shared_ptr<const Font> Text::font() const {
    bool bold = fontStyle_ == FontStyle::Bold || fontName_ == "Bold";
    std::string key = fontName_ + "|" + std::to_string(fontSize_) + (bold ? "|b" : "");
    if (fontCache_ && key == fontCacheKey_) {
        return fontCache_;
    }
    fontCacheKey_ = key;
    if (fontName_.empty() || fontName_ == "Default" || fontName_ == "Bold") {
        fontCache_ = Font::Default(fontSize_, bold);
        return fontCache_;
    }
    // Fonts from files are cached per path and size for the whole run.
    static std::map<std::string, std::shared_ptr<const Font>> fileFonts;
    auto it = fileFonts.find(key);
    if (it != fileFonts.end()) {
        fontCache_ = it->second;
        return fontCache_;
    }
    std::shared_ptr<const Font> loaded;
    auto file = Resources::FilePath(fontName_, ".ttf");
    if (file) {
        auto f = Font::Load(file->string(), fontSize_, Font::FallbackFontFiles());
        if (f) {
            loaded = f.value();
        } else {
            Log::Error("Text: font \"" + fontName_ + "\" cannot be loaded (" + f.error() +
                       "); using the default");
        }
    } else {
        Log::Error("Text: font path \"" + fontName_ + "\" is not usable; using the default");
    }
    if (!loaded) {
        loaded = Font::Default(fontSize_, bold);
    }
    // The default font is stored here too when loading failed, so a bad font is tried and logged
    // once per key and stays on the default for the rest of the run.
    fileFonts[key] = loaded;
    fontCache_ = loaded;
    return fontCache_;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font();
    s.color = color_;
    s.alignment = alignment_;
    s.horizontalOverflow = hOverflow_;
    s.verticalOverflow = vOverflow_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt != nullptr ? rt->pivot() : Vector2{0.5f, 0.5f};
    return s;
}

int Text::GetCharacterAdvance(char32_t codePoint) const {
    auto f = font();
    return f ? f->GetAdvance(codePoint) : 0;
}

std::shared_ptr<const Texture> Text::mainTexture() const {
    return texture_;
}

void Text::BeforeMesh() {
    auto f = font();
    // A version other than the one OnPopulateMesh kept means the atlas has changed since this mesh
    // was built, so its texture coordinates may no longer fit.
    if (f && FontAtlas::For(f).version() != atlasVersion_) {
        SetVerticesDirty();
    }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Cleared before the early returns, so empty text or a failed Populate leaves no old glyphs
    // behind.
    vh.Clear();
    if (text_.empty()) {
        return;
    }
    TextGenerator gen;
    Rect r = GetPixelAdjustedRect();
    if (!gen.Populate(text_, GetGenerationSettings(r.size()), true)) {
        return;
    }
    // Populate may have grown the atlas while adding glyphs; its version is the final one.
    texture_ = gen.texture();
    atlasVersion_ = gen.atlasVersion();
    const auto& v = gen.verts();
    // Written as i + 3 < size because size - 3 would wrap around on an empty list. Eight vertices
    // give quads at 0 and 4; an incomplete last group is dropped.
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        vh.AddUIVertexQuad({v[i], v[i + 1], v[i + 2], v[i + 3]});
    }
}

float Text::preferredWidth() const {
    // Zero extents keep the rectangle's current size out of the result.
    return TextGenerator::GetPreferredWidth(text_, GetGenerationSettings({}));
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // Wrapped text grows taller as it narrows, so the width must be settled before the height is
    // asked for.
    Vector2 extents{rt != nullptr ? rt->rect().width : 0.0f, 0.0f};
    return TextGenerator::GetPreferredHeight(text_, GetGenerationSettings(extents));
}

void Text::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Graphic::Deserialize(fields, ctx);
    ctx.Read(fields, "text", text_);
    ctx.Read(fields, "font", fontName_);
    int size = fontSize_;
    if (ctx.Read(fields, "fontSize", size)) {
        // Goes through the setter for its 1..1000 clamp, so a size of 0 becomes 1.
        SetFontSize(size);
    }
    if (auto it = fields.find("fontStyle"); it != fields.end()) {
        if (it->is_string()) {
            fontStyle_ = it->get<std::string>() == "Bold" ? FontStyle::Bold : FontStyle::Normal;
        } else {
            int v = 0;
            if (ctx.Read(fields, "fontStyle", v)) {
                fontStyle_ = v == 1 ? FontStyle::Bold : FontStyle::Normal;
            }
        }
    }
    if (auto it = fields.find("alignment"); it != fields.end()) {
        if (it->is_string()) {
            std::string name = it->get<std::string>();
            bool found = false;
            for (size_t i = 0; i < kAnchorNames.size(); ++i) {
                if (name == kAnchorNames[i]) {
                    alignment_ = static_cast<TextAnchor>(i);
                    found = true;
                }
            }
            if (!found) {
                Log::Error(ctx.sourceName() + ": text alignment \"" + name + "\" is unknown");
            }
        } else {
            int v = 0;
            if (ctx.Read(fields, "alignment", v)) {
                // A number out of range, like an unknown name above, is logged and leaves the
                // alignment as it was.
                if (v >= 0 && v <= 8) {
                    alignment_ = static_cast<TextAnchor>(v);
                } else {
                    Log::Error(ctx.sourceName() + ": text alignment " + std::to_string(v) + " is not 0..8");
                }
            }
        }
    }
    int mode = 0;
    if (ctx.Read(fields, "horizontalOverflow", mode)) {
        // Only 1 selects Overflow; any other number gives Wrap here and Truncate below.
        hOverflow_ = mode == 1 ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
    }
    if (ctx.Read(fields, "verticalOverflow", mode)) {
        vOverflow_ = mode == 1 ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate;
    }
    ctx.Read(fields, "lineSpacing", lineSpacing_);
    ctx.Read(fields, "supportRichText", richText_);
    // Apart from the font size, the fields above are written past their setters, so this one call
    // marks the graphic for rebuilding.
    SetAllDirty();
}

}  // namespace engine
