#pragma once

// The scratch card's two CPU shaders:
// - "Scratch/Composite" (the compositing pass into the mask): per channel the brightest of what
//   the mask holds, the current stroke (main texture) and "_PrevirousRT", so a rubbed texel stays
//   rubbed until the mask is cleared;
// - "Scratch/Cover" (the cover): the main texture times the vertex colour, its alpha taken away
//   where the mask is bright. The mask "BlitTex" is looked up where the paint camera saw the
//   pixel's world point, through "paintCameraVP"; outside the paint camera's view nothing is
//   rubbed.
namespace widgets {

void RegisterScratchShaders();

}  // namespace widgets
