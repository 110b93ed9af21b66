#include "engine/render/SdlSupport.h"

#include <SDL_image.h>

#include "engine/base/SharedLibrary.h"

#include <cstring>
#include <mutex>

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

const Result<ImageLibrary>& Images() {
    static const Result<ImageLibrary> loaded = []() -> Result<ImageLibrary> {
        Result<SharedLibrary> library = SharedLibrary::Open(ENGINE_SDL_IMAGE_LIBRARY);
        if (!library) {
            return Result<ImageLibrary>::Failure(library.error());
        }
        const SharedLibrary& lib = library.value();
        decltype(&IMG_Init) init = nullptr;
        ImageLibrary images;
        std::string missing;
        lib.Bind(init, "IMG_Init", missing);
        lib.Bind(images.Load, "IMG_Load", missing);
        lib.Bind(images.LoadRW, "IMG_Load_RW", missing);
        if (!missing.empty()) {
            return Result<ImageLibrary>::Failure(lib.fileName() + " lacks " + missing);
        }
        init(IMG_INIT_PNG);
        return images;
    }();
    return loaded;
}

}  // namespace engine::sdl
