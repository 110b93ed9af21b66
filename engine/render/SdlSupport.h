#pragma once

// Internal to engine/render: SDL helpers shared by the renderer, fonts and image loading.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine::sdl {

// SDL's last error, or a fallback when SDL gave none.
std::string LastError(const char* fallback = "unknown SDL error");

// The surface's pixels as RGBA bytes, rows from the top; empty when SDL cannot convert it.
std::vector<std::uint8_t> ToRgba(SDL_Surface* surface);

// SDL_image, opened with the first picture decoded rather than linked: a headless run that never
// decodes one never loads it and the image codecs it brings (see engine/base/SharedLibrary.h).
struct ImageLibrary {
    SDL_Surface* (*Load)(const char* file) = nullptr;
    SDL_Surface* (*LoadRW)(SDL_RWops* source, int freeSource) = nullptr;
};
// Opens it and starts its PNG support once; the error names the file or the missing functions.
const Result<ImageLibrary>& Images();

}  // namespace engine::sdl
