#pragma once

#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;

// The graphics of every canvas in drawing order, with what their ancestors make of them: the
// canvas-group alpha and the clip of rect masks. Root canvases draw by ascending sorting order,
// then in scene order; within a canvas parents come before children and siblings in order.
// Pointer rays test the same list from the back.
struct CanvasDrawEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that places it (root or overriding nested)
    float groupAlpha = 1.0f;
    bool clipped = false;
    Rect clip;  // in the canvas's world space, when clipped
    int sortingOrder = 0;
};

class CanvasWalker {
public:
    // Every active graphic under an active root canvas; also gives each graphic its depth (its
    // index in the list; -1 for graphics not listed is left to the caller). The list is kept
    // until the hierarchy changes (its alphas and clips until anything drawn changes); it is
    // valid until the scene next changes, so callers that run handlers take a copy.
    static const std::vector<CanvasDrawEntry>& Collect();
    // The root canvases (and nested ones that override sorting), in drawing order.
    static std::vector<Canvas*> DrawOrderCanvases();
};

}  // namespace engine
