#include "engine/render/SdlSupport.h"

#include <cstring>

namespace engine::sdl {

std::string LastError(const char* fallback) {
    const char* e = SDL_GetError();
    return (e != nullptr && *e != '\0') ? std::string(e) : std::string(fallback);
}

std::vector<std::uint8_t> ToRgba(SDL_Surface* surface) {
    std::vector<std::uint8_t> out;
    if (surface == nullptr) {
        return out;
    }
    // A surface already in RGBA order is read as it is; others go through one converted copy.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return out;
    }
    out.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    if (out.empty()) {  // an empty surface may have no pixel memory at all
        if (rgba != surface) {
            SDL_FreeSurface(rgba);
        }
        return out;
    }
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * rowBytes,
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) {
        SDL_FreeSurface(rgba);
    }
    return out;
}

}  // namespace engine::sdl
