// sdl-probe: the least a headless SDL2 program does to draw one frame (an offscreen software
// renderer, a clear and a filled rectangle), the yardstick for the game's start-up benchmark.
#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "sdl-probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "sdl-probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 200, 120, 40, 255);
    const SDL_Rect rect{20, 20, 500, 500};
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
    std::printf("sdl-probe: drew 1 frame\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
