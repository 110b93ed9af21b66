#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

// Where a label's text sits inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight };

// How a label is drawn. Without a font the engine's default face at `fontSize` is used; a font
// set here draws at its own size. Text is not clipped to its rectangle.
struct GuiStyle {
    std::shared_ptr<const Font> font;
    int fontSize = 12;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;

    // The font the style draws with (null only when the default font cannot be opened).
    std::shared_ptr<const Font> ResolvedFont() const;
    // Size of one line of text in this style, in pixels.
    Vector2 CalcSize(const std::string& text) const;
};

// An immediate-mode drawing pass over the canvases: handlers registered here run once for every
// drawn picture and issue labels, textures and filled rectangles in target pixels (origin top-left,
// y down). The commands are gathered before the frame decides whether to draw, so a pass whose
// commands differ from the last picture's marks the picture as changed; the same commands are
// then drawn after the canvases. Game thread only.
class ImmediateGui {
public:
    using Handler = std::function<void()>;
    // Returns an id for RemoveHandler. Handlers run in registration order.
    static int AddHandler(Handler handler);
    static void RemoveHandler(int id);

    // Inside a handler: the drawing operations.
    static void Label(const RectF& rect, const std::string& text, const GuiStyle& style);
    static void DrawTexture(const RectF& rect, std::shared_ptr<const Texture> texture);
    static void FillRect(const RectF& rect, Color color);

    // Size of the target the pass draws into, valid inside a handler.
    static int screenWidth();
    static int screenHeight();

    // Runs the handlers for a target of this size and keeps their commands; marks the picture
    // changed when they differ from the previous pass's.
    static void Collect(int width, int height);
    // Draws the commands of the last Collect.
    static void Draw(Renderer& renderer);
    // Commands of the last Collect (tests, benchmarks).
    static int commandCount();
};

}  // namespace engine
