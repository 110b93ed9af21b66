#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

// A graphic drawing a text in one font, size and colour inside its rectangle. Its mesh holds
// one glyph quad per drawn character (spaces, line feeds and rich-text tags get none), in text
// order.
class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal = 0, Bold = 1 };

    const std::string& text() const { return text_; }
    void SetText(std::string value);

    // The font face: "" / "Default" (the game's face), "Bold", or a font file resource path
    // ("Fonts/X" -> <assets>/Fonts/X.ttf).
    const std::string& fontName() const { return fontName_; }
    void SetFontName(std::string name);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return vOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    // Reads colour and link mark-up (engine/ui/RichTextMarkup.h): the tags draw nothing and take
    // no room, colour elements colour what they hold. Off by default: the text shows as written.
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);

    // The font at the text's size and style; null when it cannot be opened (logged once).
    std::shared_ptr<const Font> font() const;
    // Settings for laying this text out in a rectangle of the given size.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // Horizontal advance of one character at the text's size (integer pixels).
    int GetCharacterAdvance(char32_t codePoint) const;

    std::shared_ptr<const Texture> mainTexture() const override;
    void OnPopulateMesh(VertexHelper& vh) override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    // Fields (besides the graphic's): text, font, fontSize, fontStyle (0/1 or "Normal"/"Bold"),
    // alignment (0..8 or a name such as "MiddleCenter"), horizontalOverflow (0 wrap,
    // 1 overflow), verticalOverflow (0 truncate, 1 overflow), lineSpacing, supportRichText.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void BeforeMesh() override;

private:
    std::string text_;
    std::string fontName_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool richText_ = false;

    std::shared_ptr<const Texture> texture_;
    std::uint64_t atlasVersion_ = 0;
    mutable std::shared_ptr<const Font> fontCache_;
    mutable std::string fontCacheKey_;
};

}  // namespace engine
