#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// What the text measurements of Tool need of a UI text and its font: the content, glyph
// advances at the text's font size, and the laid-out glyph quads. The UI text component provides
// it; tests use a fixed-width stand-in.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // The text's content (UTF-8).
    virtual std::string Content() const = 0;
    // Makes the font ready to measure these characters at the text's size and style.
    virtual void RequestCharacters(std::u32string_view text) const = 0;
    // Horizontal advance in whole pixels of one character at the text's font size (normal style);
    // whatever the font reports for a character it lacks.
    virtual int Advance(char32_t character) const = 0;
    // Vertex positions (the text's local space) of the glyph quads of the content laid out in the
    // text's rect with its settings: four per quad, in character order.
    virtual std::vector<engine::Vector3> LayoutVertices() const = 0;
    // From the text's local space to world space.
    virtual engine::Vector3 TransformPoint(engine::Vector3 local) const = 0;
};
