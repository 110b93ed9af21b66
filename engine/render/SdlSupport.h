#pragma once

// Internal to engine/render: SDL helpers shared by the renderer and fonts.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// SDL's last error, or a fallback when SDL gave none.
std::string LastError(const char* fallback = "unknown SDL error");

// The surface's pixels as RGBA bytes, rows from the top; empty when SDL cannot convert it.
std::vector<std::uint8_t> ToRgba(SDL_Surface* surface);

}  // namespace engine::sdl
