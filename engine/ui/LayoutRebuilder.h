#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// The layout pass: layout groups and size fitters set rect transforms from the sizes their
// elements ask for. A change marks the highest rect above it that is still laid out by a parent
// group; marked subtrees are rebuilt once per frame before drawing (or at once on request).
//
// One rebuild: every element computes its horizontal sizes (children before parents), every
// controller sets horizontal sizes and positions (parents before children), then the same for
// the vertical axis.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Rebuilds every marked subtree; run by the canvas update.
    static void RebuildMarked();
    static bool HasMarked();
    // Drops every mark (a new scene, tests).
    static void Clear();
};

}  // namespace engine
