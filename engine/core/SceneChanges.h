#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// Two counters that move whenever something a frame's picture depends on changes, so the
// drawing can skip work whose result would be the same: the draw-list walk waits for a
// hierarchy change, the rasteriser for a picture change. Every hierarchy change is also a
// picture change. The scene changes on the game thread only; texture pixels may change on any.
class SceneChanges {
public:
    // Objects made or destroyed, parents, sibling order, activation, components added, removed,
    // enabled or disabled, canvas sorting.
    static void HierarchyChanged() {
        hierarchy_.fetch_add(1, std::memory_order_relaxed);
        picture_.fetch_add(1, std::memory_order_relaxed);
    }
    // Anything drawn may look different: meshes, colours, transforms, layout, canvas groups,
    // masks, texture pixels.
    static void PictureChanged() { picture_.fetch_add(1, std::memory_order_relaxed); }

    // Marks a hierarchy change when made and again when gone, for edits that run handlers in
    // between (destruction): whatever a handler looked at is stale afterwards too.
    struct HierarchyEdit {
        HierarchyEdit() { HierarchyChanged(); }
        ~HierarchyEdit() { HierarchyChanged(); }
        HierarchyEdit(const HierarchyEdit&) = delete;
        HierarchyEdit& operator=(const HierarchyEdit&) = delete;
    };

    static std::uint64_t hierarchyVersion() { return hierarchy_.load(std::memory_order_relaxed); }
    static std::uint64_t pictureVersion() { return picture_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> hierarchy_{1};
    static inline std::atomic<std::uint64_t> picture_{1};
};

}  // namespace engine
