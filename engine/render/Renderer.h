#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Geometry.h"
#include "engine/render/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// A mesh vertex in target pixels. `uv` is normalised with v from the image's top.
struct Vertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv;
};

struct DrawOptions {
    Color color = Color::white();  // multiplies the texture (tint, and alpha for fades)
    float rotation = 0.0f;         // degrees, counter-clockwise as seen on the screen
    std::optional<Vector2> pivot;  // rotation centre in target pixels; the rectangle's centre by default
    bool sliced = false;           // nine-slice by the sprite's border (DrawSprite only)
    float borderScale = 1.0f;      // target pixels per border pixel of the sprite when sliced
};

// Draws into a resizable window or, headless, into an offscreen surface through SDL's software
// renderer; the drawing code is the same for both. Coordinates are target pixels, origin at the
// top-left, y down. Textures are uploaded on first use and again after their pixels change.
// Game thread only.
class Renderer {
public:
    // A window (with SDL_VIDEODRIVER=dummy it has no screen but works the same).
    static Result<std::unique_ptr<Renderer>> CreateWindowed(const std::string& title, int width, int height);
    // An offscreen target; needs no display.
    static Result<std::unique_ptr<Renderer>> CreateOffscreen(int width, int height);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool windowed() const;
    int width() const;
    int height() const;
    // Diagonal dots per inch of the window's display; 0 when unknown (offscreen, dummy driver).
    float dpi() const;

    // Clears the target and starts a frame; EndFrame shows it (window) and drops cached
    // textures that are no longer used.
    void BeginFrame(Color clear = Color::black());
    void EndFrame();
    bool inFrame() const { return inFrame_; }
    // Whether the window showed, grew or was uncovered since the last BeginFrame, so its
    // picture must be drawn again even when nothing in it changed.
    bool exposed() const { return exposed_; }

    void FillRect(const RectF& rect, Color color);
    // Any convex quadrilateral, corners in order.
    void FillQuad(const std::array<Vector2, 4>& corners, Color color);
    // `source` in texture pixels.
    void DrawTexture(const Texture& texture, const RectI& source, const RectF& dest,
                     const DrawOptions& options = {});
    void DrawSprite(const Sprite& sprite, const RectF& dest, const DrawOptions& options = {});
    // Triangles by index triples; no texture draws plain vertex colours.
    void DrawMesh(const Texture* texture, const std::vector<Vertex>& vertices,
                  const std::vector<int>& indices);
    // One line of text; `topLeft` is the corner of the font's line box.
    void DrawText(const Font& font, std::string_view utf8, Vector2 topLeft, Color color);

    // Clip rectangles nest: each one drawn within the intersection of all pushed ones.
    void PushClip(const RectF& rect);
    void PopClip();
    std::optional<RectF> clip() const;

    // The pixels of the target as they are now. In a window, call before EndFrame.
    Result<std::shared_ptr<Texture>> ReadPixels() const;
    // Writes the current frame as PNG (atomically).
    Status SaveScreenshot(const std::string& path) const;

    // Takes the window's events (and injected ones) as platform-neutral events, in order, and
    // keeps input() up to date. A resized window changes the target size at once.
    void PollEvents(std::vector<InputEvent>& out);
    // Queues an event for the next PollEvents, as if it came from the window.
    void PushEvent(InputEvent event);
    const InputState& input() const { return input_; }

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    InputState input_;
    std::vector<InputEvent> injected_;
    std::vector<RectF> clips_;
    bool inFrame_ = false;
    bool exposed_ = true;
};

}  // namespace engine
