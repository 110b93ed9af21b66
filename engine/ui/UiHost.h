#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Math.h"

namespace engine {

class FrameLoop;
class Renderer;
class Canvas;

struct UiHostOptions {
    bool headless = false;  // offscreen target, no window
    int width = 540;        // target size in pixels
    int height = 960;
    std::string title = "Pipe Puzzle";
    Color clearColor = Color::black();
    // Seconds per frame when running headless (a fixed step keeps runs reproducible).
    double headlessFrameSeconds = 1.0 / 60.0;
    // Headless frames are not drawn unless asked (SaveScreenshot, DrawNow); this draws every
    // frame whose picture changed, as a window does.
    bool drawHeadlessFrames = false;
};

// What the app runs the UI with: a window or an offscreen target, the platform events turned
// into Input and pointer events, the canvas update (scalers, layout, meshes) and the drawing,
// all hooked into the frame loop's systems. Headless runs the same frames without a window and
// can write the current frame to a PNG at any time.
//
// Frame order added to the loop: input and pointer events (EarlyUpdate), canvas update
// (PostLateUpdate), immediate GUI pass and drawing (Render). A frame draws only when its picture may differ from the
// last one drawn (SceneChanges, a window uncovered, a world renderer running); otherwise the
// window keeps showing the previous picture.
class UiHost {
public:
    // Makes the renderer, registers the UI components and loaders, and a frame loop when there
    // is none yet (then owned by the host).
    static Result<std::unique_ptr<UiHost>> Create(const UiHostOptions& options);
    ~UiHost();
    UiHost(const UiHost&) = delete;
    UiHost& operator=(const UiHost&) = delete;

    Renderer& renderer() { return *renderer_; }
    bool headless() const { return options_.headless; }

    // One frame: headless with the fixed step (or `seconds` when given), windowed with the clock.
    void RunFrame(double seconds = -1.0);
    // Frames until the window closes or a quit is requested (Application::Quit,
    // FrameLoop::RequestQuit), or `maxFrames` frames have run (-1: no limit), or `maxSeconds` of
    // real time have passed (negative: no limit). With a time limit headless frames keep real
    // time: each takes its fixed step of the wall clock. Returns the count.
    int Run(int maxFrames = -1, double maxSeconds = -1.0);
    bool quitRequested() const;

    // Draws the current scene now and writes it as PNG (atomically); the frame is not advanced.
    Status SaveScreenshot(const std::string& path);
    // Draws the current scene into the target now (headless: read it with renderer().ReadPixels());
    // the frame is not advanced.
    void DrawNow();
    // Frames drawn into the target so far (by the frame loop or on request).
    int framesDrawn() const { return framesDrawn_; }

    // Pointer injection through the renderer's event queue, the path real events take; the
    // events are handled in the next frame's input step. Points are in the canvas's world space
    // (see Canvas); a finger id >= 0 sends touch events, -1 the mouse's left button.
    void InjectPointerDown(Vector2 canvasPoint, int finger = -1);
    void InjectPointerMove(Vector2 canvasPoint, int finger = -1);
    void InjectPointerUp(Vector2 canvasPoint, int finger = -1);
    // Press at the first point, move through the others (stepsPerSegment frames per segment,
    // one event per frame), release at the last; runs the frames.
    void DragAlong(const std::vector<Vector2>& canvasPoints, int stepsPerSegment = 4);
    // Press and release at one point, one frame apart; runs the frames.
    void Tap(Vector2 canvasPoint);
    // Target pixel (top-left origin) of a canvas world point.
    Vector2 CanvasToPixel(Vector2 canvasPoint) const;

private:
    explicit UiHost(UiHostOptions options);
    void InputStep();
    void CanvasStep();
    void RenderStep();
    bool PictureMayHaveChanged() const;
    void Draw();
    void Inject(int type, Vector2 canvasPoint, int finger);

    UiHostOptions options_;
    std::unique_ptr<FrameLoop> ownedLoop_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<int> systems_;
    bool windowClosed_ = false;
    std::uint64_t drawnPicture_ = 0;  // SceneChanges::pictureVersion() of the last picture drawn
    std::uint64_t parentsChecked_ = 0;  // hierarchy version whose rect transform parents were checked
    int framesDrawn_ = 0;
};

}  // namespace engine
