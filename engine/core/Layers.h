#pragma once

namespace engine {

// Object layers and masks of layers (bit n stands for layer n). Cameras draw the renderers on
// the layers of their culling mask; ray casts test the colliders on the layers of their mask.
struct Layers {
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    // Colliders on this layer are not hit by ray casts with the default mask.
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    static constexpr int kEverything = -1;
    // Every layer but the ignore-ray-cast layer.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    static constexpr int Mask(int layer) { return layer >= 0 && layer < kCount ? (1 << layer) : 0; }
    static constexpr bool InMask(int layer, int mask) { return (Mask(layer) & mask) != 0; }
};

}  // namespace engine
