/*
 * Ties the UI to the frame loop through three systems: input is read at EarlyUpdate, canvases are
 * laid out at PostLateUpdate and the picture is drawn at Render. DrawNow and SaveScreenshot do the
 * layout and drawing themselves, and so are refused while a frame runs. Injected pointer events go
 * into the renderer's queue and take effect when a later frame's input step polls them.
 */
#include "engine/ui/UiHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Input.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

namespace {

// Goes through the whole tree, parent before children. Plain transforms are passed through too, as
// rect transforms may lie below them.
void CheckParents(Transform* t) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        rt->CheckParent();
    }
    for (Transform* child : t->children()) {
        CheckParents(child);
    }
}

}  // namespace

UiHost::UiHost(UiHostOptions options) : options_(std::move(options)) {}

Result<std::unique_ptr<UiHost>> UiHost::Create(const UiHostOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        return Result<std::unique_ptr<UiHost>>::Failure("UiHost: the target size must be positive (got " +
                                                        std::to_string(options.width) + " x " +
                                                        std::to_string(options.height) + ")");
    }
    RegisterUiComponents();
    std::unique_ptr<UiHost> host(new UiHost(options));
    auto renderer = options.headless ? Renderer::CreateOffscreen(options.width, options.height)
                                     : Renderer::CreateWindowed(options.title, options.width, options.height);
    if (!renderer) {
        return Result<std::unique_ptr<UiHost>>::Failure("UiHost: cannot create the renderer: " +
                                                        renderer.error());
    }
    host->renderer_ = std::move(renderer.value());
    Application::SetScreenSize(host->renderer_->width(), host->renderer_->height());
    // A loop that already exists is used but not owned, so the destructor leaves it alone. An
    // owned headless loop is not put on the system clock; RunFrame gives it the length of each
    // step.
    if (FrameLoop::Current() == nullptr) {
        host->ownedLoop_ = std::make_unique<FrameLoop>();
        if (!options.headless) {
            host->ownedLoop_->UseSystemClock();
        }
    }
    // The systems capture a raw pointer. It stays valid when the unique_ptr is moved, and the
    // destructor removes the systems before the host goes.
    UiHost* self = host.get();
    host->systems_.push_back(FrameLoop::AddSystem(
        FramePoint::EarlyUpdate, [self] { self->InputStep(); }, -100));
    host->systems_.push_back(FrameLoop::AddSystem(
        FramePoint::PostLateUpdate, [self] { self->CanvasStep(); }, 100));
    host->systems_.push_back(FrameLoop::AddSystem(
        FramePoint::Render, [self] { self->RenderStep(); }, 0));
    return host;
}

UiHost::~UiHost() {
    // Removed first, so that no loop, owned or not, can call into a host being destroyed.
    for (int id : systems_) {
        FrameLoop::RemoveSystem(id);
    }
    EventSystem::current().Reset();
    Input::Reset();
    // The owned loop destroys the scene first; the renderer goes after it.
    ownedLoop_.reset();
}

void UiHost::InputStep() {
    std::vector<InputEvent> events;
    renderer_->PollEvents(events);
    // The new input frame begins before any event is applied, and the event system runs after the
    // last one, so it sees the input of the whole frame.
    Input::BeginFrame();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::Quit:
                // Kept in the host as well, so quitRequested stays true for it whatever becomes of
                // the application's own flag.
                windowClosed_ = true;
                Application::Quit();
                break;
            case InputEvent::Type::FocusGained:
                FrameLoop::SetApplicationFocus(true);
                break;
            case InputEvent::Type::FocusLost:
                FrameLoop::SetApplicationFocus(false);
                break;
            default:
                break;
        }
        Input::Apply(e, renderer_->height());
    }
    Application::SetScreenSize(renderer_->width(), renderer_->height());
    EventSystem::current().Process();
}

void UiHost::CanvasStep() {
    Application::SetScreenSize(renderer_->width(), renderer_->height());
    // Steps physics only as part of a frame: DrawNow and SaveScreenshot also come here, and an
    // extra picture must not move the simulation on.
    if (FrameLoop::InFrame()) {
        Physics2D::Step();
    }
    // A parent can only have changed behind a rect transform's back with the hierarchy; the
    // version is read first, so changes made by the checks themselves are seen next frame.
    const std::uint64_t hierarchy = SceneChanges::hierarchyVersion();
    for (Canvas* c : CanvasWalker::DrawOrderCanvases()) {
        if (!c->isRootCanvas()) {
            continue;
        }
        // An enabled scaler sets up the root canvas; without one, or with it disabled, the canvas
        // updates its own root rectangle.
        CanvasScaler* scaler = c->GetComponent<CanvasScaler>();
        if (scaler != nullptr && scaler->enabled()) {
            scaler->Apply();
        } else {
            c->UpdateRootRect();
        }
        if (parentsChecked_ != hierarchy) {
            CheckParents(c->transform());
        }
    }
    // Stored after the loop, so each root canvas is compared with the same old value. If the
    // version read was 7 and a check raised it to 8, 7 is stored and the next call checks again.
    parentsChecked_ = hierarchy;
    // Comes last, so the rebuild works with the root rectangles set above.
    CanvasUpdateRegistry::PerformUpdate();
}

// Lets RenderStep skip frames that would look the same. An enabled world renderer forces a draw
// each time, whatever the picture version says.
bool UiHost::PictureMayHaveChanged() const {
    return renderer_->exposed() || SceneChanges::pictureVersion() != drawnPicture_ ||
           WorldRenderers::AnyEnabled();
}

void UiHost::RenderStep() {
    if (options_.headless && !options_.drawHeadlessFrames) {
        return;
    }
    // Collected before the test below, so a change it makes to the picture version counts for this
    // frame.
    ImmediateGui::Collect(renderer_->width(), renderer_->height());
    if (PictureMayHaveChanged()) {
        Draw();
        renderer_->EndFrame();
    }
}

// Starts a frame in the target and draws the scene; the caller ends the frame.
void UiHost::Draw() {
    // Taken first: a mesh rebuilt while drawing counts for the next frame.
    drawnPicture_ = SceneChanges::pictureVersion();
    renderer_->BeginFrame(options_.clearColor);
    UiRenderer::Draw(*renderer_);
    // Counts pictures, not loop frames: skipped frames add nothing, while DrawNow and
    // SaveScreenshot add one each.
    ++framesDrawn_;
}

// Draws even when the picture is unchanged or headless frames are not drawn. The canvas step comes
// first, so changes made since the last frame show.
void UiHost::DrawNow() {
    if (FrameLoop::InFrame()) {
        Log::Error("UiHost: DrawNow cannot run while a frame runs");
        return;
    }
    CanvasStep();
    ImmediateGui::Collect(renderer_->width(), renderer_->height());
    Draw();
    renderer_->EndFrame();
}

void UiHost::RunFrame(double seconds) {
    FrameLoop* loop = FrameLoop::Current();
    if (loop == nullptr) {
        Log::Error("UiHost: no frame loop to run");
        return;
    }
    // Zero or more seconds steps the loop by just that time, in a window too, and without
    // sleeping. A negative value means the default: the configured step when headless, the clock
    // otherwise.
    if (options_.headless || seconds >= 0.0) {
        loop->Step(seconds >= 0.0 ? seconds : options_.headlessFrameSeconds);
        return;
    }
    auto start = std::chrono::steady_clock::now();
    loop->Tick();
    // The application's setting wins over the engine clock's own when set.
    int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate()
              : Time::targetFrameRate() > 0      ? Time::targetFrameRate()
                                                 : 60;
    // At 60 frames per second the budget is about 16.7 ms, so a frame that took 5 ms sleeps about
    // 11.7 ms. A frame over budget does not sleep, and the lost time is not made up.
    auto budget = std::chrono::duration<double>(1.0 / fps);
    auto spent = std::chrono::steady_clock::now() - start;
    if (spent < budget) {
        std::this_thread::sleep_for(budget - spent);
    }
}

bool UiHost::quitRequested() const {
    return windowClosed_ || Application::quitRequested() || FrameLoop::quitRequested();
}

// A negative maxFrames or maxSeconds means no such limit. Limits and quit requests are looked at
// between frames, so a long last frame may run past the time. Returns the number of frames run.
int UiHost::Run(int maxFrames, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const bool timed = maxSeconds >= 0.0;
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(maxSeconds));
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options_.headlessFrameSeconds));
    int frames = 0;
    while (!quitRequested() && (maxFrames < 0 || frames < maxFrames) && (!timed || Clock::now() < end)) {
        RunFrame();
        ++frames;
        // RunFrame does not sleep when headless, so a timed run is paced here; an untimed one goes
        // as fast as it can. Counting from the start keeps delays from adding up: with steps of
        // 0.02 s, frame 5 ends at 100 ms even if frame 4 was late.
        if (timed && options_.headless) {
            // Frame n ends at start + n steps, as a window's frames would.
            std::this_thread::sleep_until(std::min(end, start + step * frames));
        }
    }
    return frames;
}

Status UiHost::SaveScreenshot(const std::string& path) {
    if (FrameLoop::InFrame()) {
        return Status::Failure("UiHost: a screenshot cannot be taken while a frame runs");
    }
    CanvasStep();
    ImmediateGui::Collect(renderer_->width(), renderer_->height());
    Draw();
    // Saved between Draw and EndFrame, while the drawn frame is still open. The frame is ended
    // even when saving fails.
    Status s = renderer_->SaveScreenshot(path);
    renderer_->EndFrame();
    return s;
}

Vector2 UiHost::CanvasToPixel(Vector2 p) const {
    float h = static_cast<float>(renderer_->height());
    std::vector<Canvas*> canvases = CanvasWalker::DrawOrderCanvases();
    // The first root canvas in draw order decides the mapping. Its screen y grows upwards and
    // pixel y downwards, hence the flip.
    for (Canvas* c : canvases) {
        if (c->isRootCanvas()) {
            Vector2 s = c->WorldToScreen(p);
            return {s.x, h - s.y};
        }
    }
    // Without a root canvas, the origin is the centre and one unit is one pixel: in an 800 x 600
    // target, (100, 50) becomes (500, 250).
    return {p.x + static_cast<float>(renderer_->width()) * 0.5f, h * 0.5f - p.y};
}

void UiHost::Inject(int type, Vector2 canvasPoint, int finger) {
    InputEvent e;
    e.position = CanvasToPixel(canvasPoint);
    // Finger 0 is already a touch; only a negative finger means the mouse.
    bool touch = finger >= 0;
    e.fingerId = touch ? finger : 0;
    e.button = static_cast<int>(MouseButton::Left);
    if (type == 0) {
        e.type = touch ? InputEvent::Type::FingerDown : InputEvent::Type::MouseDown;
    } else if (type == 1) {
        e.type = touch ? InputEvent::Type::FingerMove : InputEvent::Type::MouseMove;
    } else {
        e.type = touch ? InputEvent::Type::FingerUp : InputEvent::Type::MouseUp;
    }
    renderer_->PushEvent(std::move(e));
}

void UiHost::InjectPointerDown(Vector2 p, int finger) {
    Inject(0, p, finger);
}
void UiHost::InjectPointerMove(Vector2 p, int finger) {
    Inject(1, p, finger);
}
void UiHost::InjectPointerUp(Vector2 p, int finger) {
    Inject(2, p, finger);
}

void UiHost::DragAlong(const std::vector<Vector2>& points, int stepsPerSegment) {
    if (points.empty()) {
        return;
    }
    // Each segment takes at least one step. Three points with 4 steps run 10 frames: one for the
    // press, eight for the moves and one for the release.
    int steps = stepsPerSegment < 1 ? 1 : stepsPerSegment;
    InjectPointerMove(points.front());
    InjectPointerDown(points.front());
    RunFrame();
    for (size_t i = 1; i < points.size(); ++i) {
        // Starts at 1 because the pointer is already at the segment's first point; the last step
        // has t = 1, its end.
        for (int k = 1; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            InjectPointerMove(Vector2::LerpUnclamped(points[i - 1], points[i], t));
            RunFrame();
        }
    }
    InjectPointerUp(points.back());
    RunFrame();
}

// Press and release go into separate frames, so each is processed by its own input step. The move
// before the press puts the pointer in place.
void UiHost::Tap(Vector2 p) {
    InjectPointerMove(p);
    InjectPointerDown(p);
    RunFrame();
    InjectPointerUp(p);
    RunFrame();
}

}  // namespace engine
