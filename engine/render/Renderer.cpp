#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "engine/render/SdlSupport.h"

namespace engine {
namespace {

std::uint8_t To8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
SDL_Color ToSdl(Color c) {
    return SDL_Color{To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
}

// Flushes what the renderer queued (it lies below what is drawn next) and gives in `shown` the part
// of `rect` that lies on the offscreen surface and within the renderer's clip; false when no part
// does.
bool FlushAndClip(SDL_Renderer* renderer, const SDL_Surface* surface, const SDL_Rect& rect, SDL_Rect& shown) {
    SDL_RenderFlush(renderer);
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (SDL_IntersectRect(&bounds, &clip, &bounds) == SDL_FALSE) {
            return false;
        }
    }
    return SDL_IntersectRect(&rect, &bounds, &shown) == SDL_TRUE;
}

KeyCode TranslateKey(SDL_Keycode sym) {
    if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9') || sym == SDLK_BACKSPACE ||
        sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE || sym == SDLK_SPACE ||
        sym == SDLK_DELETE) {
        return static_cast<KeyCode>(sym);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    }
    switch (sym) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        default:
            return KeyCode::Unknown;
    }
}

int TranslateButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_RIGHT:
            return static_cast<int>(MouseButton::Right);
        case SDL_BUTTON_MIDDLE:
            return static_cast<int>(MouseButton::Middle);
        case SDL_BUTTON_LEFT:
            return static_cast<int>(MouseButton::Left);
        default:
            return b - 1;
    }
}

// x / 255 rounded down, for x up to 255 * 255: the division SDL's blitters make, in 16-bit steps
// that vectorise eight to a register.
[[gnu::always_inline]] inline std::uint16_t Div255(std::uint16_t x) {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);
}

[[gnu::always_inline]] inline std::uint16_t Times(std::uint32_t channel, std::uint16_t k) {
    return Div255(static_cast<std::uint16_t>(static_cast<std::uint16_t>(channel & 0xff) * k));
}

// One ARGB8888 pixel `sp` tinted by `m` and blended over `dp`, by SDL's integer steps for a
// modulated, alpha-blended copy: modulate, premultiply by the modulated alpha, then add what
// shows of the target. A modulation or alpha of 255 changes nothing (x * 255 / 255 == x), so no
// step is skipped and there is no branch.
[[gnu::always_inline]] inline std::uint32_t BlendPixel(std::uint32_t sp, std::uint32_t dp, const std::array<std::uint16_t, 4>& m) {
    const std::uint16_t sa = Times(sp >> 24, m[3]);
    const std::uint16_t keep = static_cast<std::uint16_t>(255 - sa);
    const std::uint32_t a = static_cast<std::uint16_t>(sa + Times(dp >> 24, keep));
    const std::uint32_t r = static_cast<std::uint16_t>(Div255(static_cast<std::uint16_t>(Times(sp >> 16, m[2]) * sa)) +
                                                       Times(dp >> 16, keep));
    const std::uint32_t g = static_cast<std::uint16_t>(Div255(static_cast<std::uint16_t>(Times(sp >> 8, m[1]) * sa)) +
                                                       Times(dp >> 8, keep));
    const std::uint32_t b =
        static_cast<std::uint16_t>(Div255(static_cast<std::uint16_t>(Times(sp, m[0]) * sa)) + Times(dp, keep));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A row of `w` pixels of `s` tinted by `m` and blended over `d`: runs of 16 pixels, a count the
// compiler's cheapest vectorising takes whole (it needs to know here that the rows do not
// overlap), then the rest.
void BlendRow(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int w,
              const std::array<std::uint16_t, 4> m) {
    constexpr int kRun = 16;
    int x = 0;
    for (; x + kRun <= w; x += kRun) {
        for (int k = 0; k < kRun; ++k) {
            d[x + k] = BlendPixel(s[x + k], d[x + k], m);
        }
    }
    for (; x < w; ++x) {
        d[x] = BlendPixel(s[x], d[x], m);
    }
}

// `w` x `h` ARGB8888 pixels of `from` tinted by `c` and blended over those of `to` (rows
// `fromPitch` and `toPitch` bytes apart), giving exactly what SDL's software renderer gives for
// the same copy, which it makes one channel at a time in a generic loop several times slower.
void BlendModulated(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, int w, int h,
                    SDL_Color c) {
    const std::array<std::uint16_t, 4> m{c.b, c.g, c.r, c.a};
    for (int y = 0; y < h; ++y) {
        BlendRow(reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(fromPitch) * y),
                 reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(toPitch) * y), w, m);
    }
}

}  // namespace

// GPU textures and the offscreen target share this format.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// The bytes of kTextureFormat in memory, blue first on a little-endian machine.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "textures are uploaded in little-endian byte order");
constexpr Png::ChannelOrder kTextureOrder = Png::ChannelOrder::Bgra;

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    // A renderer that scales in the draw itself (a GPU one): scaled copies would only cost it
    // memory and render-target switches.
    bool scalesInDraw = false;
    std::uint64_t frame = 0;
    // Whether textures may be made only as tall as the rows drawn (see Upload): where a lock
    // hands out SDL's own copy of the texture, which keeps what was written, so that a texture
    // that grows can carry its rows over.
    bool shortTextures = false;

    struct CachedTexture {
        std::weak_ptr<const Texture> owner;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        // Rows from the top that hold the image; those below are not decoded yet.
        int rows = 0;
        // The decode of a deferred texture, paused below `rows` until a lower part is drawn.
        std::unique_ptr<Png::RowReader> reader;
    };
    std::unordered_map<std::uint64_t, CachedTexture> textures;

    struct CachedText {
        Font::RenderedText text;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<std::uint64_t, std::string>, CachedText, std::less<>> texts;

    // Sprites drawn at another size than their own, scaled once: the software renderer would
    // scale them again at every draw, and a board draws the same few pieces at one size dozens
    // of times a frame.
    struct ScaledKey {
        std::uint64_t texture = 0;
        std::uint64_t version = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
        auto operator<=>(const ScaledKey&) const = default;
    };
    // On the offscreen target a copy is kept as plain pixels, which BlendModulated blends; in a
    // window it is a texture the GPU draws.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        std::uint64_t lastUsed = 0;
        void Free() {
            if (texture != nullptr) {
                SDL_DestroyTexture(texture);
            }
            SDL_FreeSurface(pixels);
        }
    };
    std::map<ScaledKey, ScaledCopy> scaled;
    static constexpr std::size_t kMaxScaled = 256;
    const Texture* drawing = nullptr;  // the texture of the mesh being drawn

    // Draws the part `src` of the texture being drawn into `dst` (same size or scaled once and
    // kept), tinted by `c`. False when it cannot (the caller draws triangles instead).
    bool CopyScaled(SDL_Texture* source, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c) {
        if (drawing == nullptr || dst.w <= 0 || dst.h <= 0) {
            return false;
        }
        // Ours where SDL would take its slow generic blitter: a tinted or faded copy onto the
        // offscreen target. An untinted one goes to SDL's own fast blitter.
        const bool blendOwn = surface != nullptr && !(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) &&
                              BlendsByAlpha(source);
        const bool scaledCopy = (src.w != dst.w || src.h != dst.h) && !scalesInDraw;
        ScaledCopy* kept = nullptr;
        if (scaledCopy) {
            const ScaledKey key{drawing->id(), drawing->version(), src.x, src.y, src.w, src.h, dst.w, dst.h};
            auto it = scaled.find(key);
            if (it == scaled.end()) {
                if (scaled.size() >= kMaxScaled) {
                    return false;
                }
                ScaledCopy made{nullptr, nullptr, frame};
                if (surface != nullptr) {
                    made.pixels = StretchPixels(source, src, dst.w, dst.h);
                } else {
                    made.texture = MakeScaled(source, src, dst.w, dst.h);
                }
                if (made.texture == nullptr && made.pixels == nullptr) {
                    return false;
                }
                it = scaled.emplace(key, made).first;
            }
            it->second.lastUsed = frame;
            kept = &it->second;
        }
        if (blendOwn || (kept != nullptr && kept->pixels != nullptr)) {
            return BlendOffscreen(source, kept, src, dst, blendOwn ? c : SDL_Color{255, 255, 255, 255});
        }
        SDL_Texture* from = kept != nullptr ? kept->texture : source;
        const SDL_Rect part = kept != nullptr ? SDL_Rect{0, 0, dst.w, dst.h} : src;
        SDL_SetTextureColorMod(from, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(from, c.a);
        SDL_RenderCopy(renderer, from, &part, &dst);
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
        return true;
    }

    static bool BlendsByAlpha(SDL_Texture* t) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        return SDL_GetTextureBlendMode(t, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
    }

    // The whole of `t`'s pixels as a surface that borrows them (a software texture's lock is its
    // own memory, not a copy); null when it cannot be read. Unlocked by the caller.
    static SDL_Surface* LockedView(SDL_Texture* t) {
        int w = 0;
        int h = 0;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            return nullptr;
        }
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, kTextureFormat);
        if (view == nullptr) {
            SDL_UnlockTexture(t);
        }
        return view;
    }

    // The part `src` of `source` scaled to w x h into pixels of their own, by the same scaler the
    // software renderer uses for the texture's scale mode (so the same pixels as MakeScaled).
    SDL_Surface* StretchPixels(SDL_Texture* source, const SDL_Rect& src, int w, int h) {
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(source, &mode) != 0) {
            return nullptr;
        }
        SDL_Surface* view = LockedView(source);
        if (view == nullptr) {
            return nullptr;
        }
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
        SDL_Rect part = src;
        const bool ok = out != nullptr && (mode == SDL_ScaleModeNearest ? SDL_SoftStretch(view, &part, out, nullptr)
                                                                         : SDL_SoftStretchLinear(view, &part, out, nullptr)) == 0;
        SDL_FreeSurface(view);
        SDL_UnlockTexture(source);
        if (!ok) {
            SDL_FreeSurface(out);
            return nullptr;
        }
        return out;
    }

    // Blends the part `src` of `source` (or the whole of the scaled copy `kept`) tinted by `c`
    // into `dst` on the offscreen target, within the renderer's clip.
    bool BlendOffscreen(SDL_Texture* source, const ScaledCopy* kept, const SDL_Rect& src, const SDL_Rect& dst,
                        SDL_Color c) {
        SDL_Rect shown;
        if (!FlushAndClip(renderer, surface, dst, shown)) {
            return true;
        }
        SDL_Surface* from = kept != nullptr ? kept->pixels : LockedView(source);
        if (from == nullptr) {
            return false;
        }
        const int fx = (kept != nullptr ? 0 : src.x) + shown.x - dst.x;
        const int fy = (kept != nullptr ? 0 : src.y) + shown.y - dst.y;
        if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
            // Untinted: SDL's own fast blitter, the one the renderer would take.
            SDL_Rect part{fx, fy, shown.w, shown.h};
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
            SDL_LowerBlit(from, &part, surface, &shown);
        } else {
            BlendModulated(static_cast<const std::uint8_t*>(from->pixels) +
                               static_cast<std::ptrdiff_t>(fy) * from->pitch + static_cast<std::ptrdiff_t>(fx) * 4,
                           from->pitch,
                           static_cast<std::uint8_t*>(surface->pixels) +
                               static_cast<std::ptrdiff_t>(shown.y) * surface->pitch +
                               static_cast<std::ptrdiff_t>(shown.x) * 4,
                           surface->pitch, shown.w, shown.h, c);
        }
        if (kept == nullptr) {
            SDL_FreeSurface(from);
            SDL_UnlockTexture(source);
        }
        return true;
    }

    // The part `src` of `source` scaled to w x h by the renderer's own scaler, kept as a texture.
    SDL_Texture* MakeScaled(SDL_Texture* source, const SDL_Rect& src, int w, int h) {
        SDL_Texture* copy = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (copy == nullptr) {
            return nullptr;
        }
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(source, &blend);
        bool ok = SDL_SetRenderTarget(renderer, copy) == 0;
        if (ok) {
            // The copy replaces every pixel of the new texture (no blending, the whole target),
            // so it is not cleared first: a pass over the copy's memory fewer.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(source, 255, 255, 255);
            SDL_SetTextureAlphaMod(source, 255);
            ok = SDL_RenderCopy(renderer, source, &src, nullptr) == 0;
            SDL_SetTextureBlendMode(source, blend);
            SDL_SetRenderTarget(renderer, previous);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
        }
        if (!ok) {
            SDL_DestroyTexture(copy);
            return nullptr;
        }
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        return copy;
    }

    ~Impl() {
        for (auto& [key, copy] : scaled) {
            copy.Free();
        }
        for (auto& [id, t] : textures) {
            SDL_DestroyTexture(t.texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

    // The GPU copy of a texture with at least its top `rowsNeeded` rows in place, uploaded now
    // when missing or out of date. Rows go straight into the texture's own memory (the software
    // renderer's surface, or SDL's staging buffer of a GPU texture), and only as far down as has
    // been drawn: a texture decoded from a PNG decodes no further, the rest when a lower part
    // is drawn.
    SDL_Texture* Upload(const Texture& tex, int rowsNeeded) {
        // Filtering reads a row past the edge of the part drawn.
        const int need = std::clamp(rowsNeeded + 1, 1, tex.height());
        auto it = textures.find(tex.id());
        if (it != textures.end() && it->second.version == tex.version()) {
            if (it->second.rows < need) {
                FillRows(tex, it->second, need);
            }
            return it->second.texture;
        }
        std::unique_ptr<Png::RowReader> reader = tex.OpenRows(kTextureOrder);
        // Pixels read from a deferred texture go up whole, so that they are freed at once.
        const int fill = reader == nullptr && tex.redecodable() ? tex.height() : need;
        SDL_Texture* t = it != textures.end() ? it->second.texture : nullptr;
        bool grown = false;  // drawn before at this width, further down now: the whole height
        if (t != nullptr) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            if (w != tex.width() || h < fill || (h != tex.height() && !shortTextures)) {
                grown = w == tex.width();
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        }
        if (t == nullptr) {
            // Rows never drawn cost memory and time all the same: a software texture is a
            // surface that SDL clears whole when it is made, a GPU texture has the driver's
            // storage and SDL's staging buffer for all of them. So a texture is first made only
            // as tall as the rows drawn, and the first draw further down makes the whole one.
            t = MakeTexture(tex, shortTextures && !grown ? fill : tex.height());
            if (t == nullptr) {
                textures.erase(tex.id());
                return nullptr;
            }
        }
        SDL_SetTextureScaleMode(
            t, tex.filter() == Texture::Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        CachedTexture& entry = textures[tex.id()];
        entry.owner = tex.weak_from_this();
        entry.version = tex.version();
        entry.texture = t;
        entry.rows = 0;
        entry.reader = std::move(reader);
        FillRows(tex, entry, fill);
        return entry.texture;
    }

    // A streaming texture as wide as `tex` and `rows` tall, in the target's own format (the
    // software renderer then blends with its fast blitters); null (logged) when SDL refuses.
    SDL_Texture* MakeTexture(const Texture& tex, int rows) {
        SDL_Texture* t = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, tex.width(), rows);
        if (t == nullptr) {
            Log::Error("cannot upload texture '" + tex.name() + "': " + sdl::LastError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(
            t, tex.filter() == Texture::Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return t;
    }

    // Swaps a texture made for the top rows for one of the whole height, with the rows it holds.
    bool GrowToFullHeight(const Texture& tex, CachedTexture& entry) {
        SDL_Texture* full = MakeTexture(tex, tex.height());
        if (full == nullptr) {
            return false;
        }
        if (entry.rows > 0) {
            void* from = nullptr;
            void* to = nullptr;
            int fromPitch = 0;
            int toPitch = 0;
            const SDL_Rect held{0, 0, tex.width(), entry.rows};
            // The lock is the software texture's surface or the GPU texture's staging buffer
            // (see shortTextures), which holds what was written.
            if (SDL_LockTexture(entry.texture, &held, &from, &fromPitch) != 0) {
                Log::Error("cannot upload texture '" + tex.name() + "': " + sdl::LastError());
                SDL_DestroyTexture(full);
                return false;
            }
            if (SDL_LockTexture(full, &held, &to, &toPitch) != 0) {
                Log::Error("cannot upload texture '" + tex.name() + "': " + sdl::LastError());
                SDL_UnlockTexture(entry.texture);
                SDL_DestroyTexture(full);
                return false;
            }
            for (int y = 0; y < entry.rows; ++y) {
                std::copy_n(static_cast<const std::uint8_t*>(from) + static_cast<std::ptrdiff_t>(fromPitch) * y,
                            static_cast<std::size_t>(tex.width()) * 4,
                            static_cast<std::uint8_t*>(to) + static_cast<std::ptrdiff_t>(toPitch) * y);
            }
            SDL_UnlockTexture(full);
            SDL_UnlockTexture(entry.texture);
        }
        SDL_DestroyTexture(entry.texture);
        entry.texture = full;
        return true;
    }

    // Brings a texture's rows in place down to row `need`: decoded from its PNG where it has
    // one and holds no pixels, copied from its pixels otherwise. A PNG that stops decoding logs
    // one error and leaves its rows from there on transparent: what was decoded still draws,
    // and nothing tries the rest again.
    void FillRows(const Texture& tex, CachedTexture& entry, int need) {
        int h = 0;
        SDL_QueryTexture(entry.texture, nullptr, nullptr, nullptr, &h);
        if (need > h) {
            if (!GrowToFullHeight(tex, entry)) {
                return;
            }
            h = tex.height();
        }
        const int first = entry.rows;
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect part{0, first, tex.width(), need - first};
        if (SDL_LockTexture(entry.texture, &part, &pixels, &pitch) != 0) {
            Log::Error("cannot upload texture '" + tex.name() + "': " + sdl::LastError());
            return;
        }
        auto* out = static_cast<std::uint8_t*>(pixels);
        if (entry.reader == nullptr) {
            tex.CopyRowsTo(first, need, out, static_cast<std::size_t>(pitch), kTextureOrder);
            SDL_UnlockTexture(entry.texture);
            entry.rows = need;
            if (need == tex.height()) {
                // The GPU copy serves from now on; a texture that can decode its pixels again
                // frees them.
                tex.DropPixels();
            }
            return;
        }
        const Status read = entry.reader->ReadRows(need, out, static_cast<std::size_t>(pitch));
        SDL_UnlockTexture(entry.texture);
        if (read) {
            entry.rows = need;
            if (need == tex.height()) {
                entry.reader.reset();
            }
            return;
        }
        Log::Error("cannot decode image '" + tex.name() + "': " + read.error());
        // The rows from the break down are cleared in a texture of the whole height, so that
        // any part drawn later draws as nothing.
        entry.rows = std::max(first, entry.reader->rowsRead());
        entry.reader.reset();
        if (h < tex.height() && GrowToFullHeight(tex, entry)) {
            h = tex.height();
        }
        const SDL_Rect rest{0, entry.rows, tex.width(), h - entry.rows};
        entry.rows = h;
        if (rest.h > 0 && SDL_LockTexture(entry.texture, &rest, &pixels, &pitch) == 0) {
            for (int y = 0; y < rest.h; ++y) {
                std::fill_n(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(pitch) * y,
                            tex.width() * 4, std::uint8_t{0});
            }
            SDL_UnlockTexture(entry.texture);
        }
    }

    void Sweep() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        // Scaled copies and texts not drawn for a while are dropped; those drawn every frame stay.
        for (auto it = scaled.begin(); it != scaled.end();) {
            if (frame - it->second.lastUsed > 120) {
                it->second.Free();
                it = scaled.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 120) {
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    Vector2 WindowToTarget(float x, float y) const {
        if (window == nullptr) {
            return {x, y};
        }
        int ww = 0;
        int wh = 0;
        int ow = 0;
        int oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
        return {x * sx, y * sy};
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

Result<std::unique_ptr<Renderer>> Renderer::CreateWindowed(const std::string& title, int width, int height) {
    using R = Result<std::unique_ptr<Renderer>>;
    if (width <= 0 || height <= 0) {
        return R::Failure("window size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is not positive");
    }
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return R::Failure("cannot start video: " + sdl::LastError());
    }
    impl->videoStarted = true;
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window == nullptr) {
        return R::Failure("cannot open a window: " + sdl::LastError());
    }
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer == nullptr) {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (impl->renderer == nullptr) {
        return R::Failure("cannot create a renderer for the window: " + sdl::LastError());
    }
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        if (info.name != nullptr) {
            const std::string_view name = info.name;
            impl->shortTextures = name == "software" || name == "opengl" || name == "opengles2";
        }
        impl->scalesInDraw = (info.flags & SDL_RENDERER_SOFTWARE) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Result<std::unique_ptr<Renderer>> Renderer::CreateOffscreen(int width, int height) {
    using R = Result<std::unique_ptr<Renderer>>;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return R::Failure("offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is out of range");
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (impl->surface == nullptr) {
        return R::Failure("cannot create an offscreen surface: " + sdl::LastError());
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (impl->renderer == nullptr) {
        return R::Failure("cannot create the software renderer: " + sdl::LastError());
    }
    impl->shortTextures = true;
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::windowed() const {
    return impl_->window != nullptr;
}

int Renderer::width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int Renderer::height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

float Renderer::dpi() const {
    if (impl_->window == nullptr) {
        return 0.0f;
    }
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) {
        return 0.0f;
    }
    return ddpi;
}

void Renderer::BeginFrame(Color clear) {
    clips_.clear();
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(impl_->renderer);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    inFrame_ = true;
    exposed_ = false;
}

void Renderer::EndFrame() {
    if (!clips_.empty()) {
        Log::Warning("frame ended with " + std::to_string(clips_.size()) + " clip rectangle(s) still pushed");
        clips_.clear();
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
    }
    SDL_RenderPresent(impl_->renderer);
    inFrame_ = false;
    ++impl_->frame;
    impl_->Sweep();
}

void Renderer::FillRect(const RectF& rect, Color color) {
    if (rect.empty() || color.a <= 0.0f) {
        return;
    }
    FillQuad({Vector2{rect.x, rect.y}, Vector2{rect.right(), rect.y}, Vector2{rect.right(), rect.bottom()},
              Vector2{rect.x, rect.bottom()}},
             color);
}

namespace {

// SDL's software renderer turns a pair of triangles that forms an axis-aligned rectangle into a
// rectangle copy or fill, several times faster per pixel than its triangle path, but only when
// the second triangle holds the top-left and bottom-right corners. So every such quad goes out
// top-left first (TL TR BR, BR BL TL) with its corners on whole pixels: neighbours then share
// their edges exactly and leave no seam. The rectangle copy turns a texture that is a quarter
// turned (u along the screen's y axis) the wrong way; such quads are drawn as four triangles
// around their centre instead, which takes the exact triangle path.
struct QuadCorners {
    int tl, tr, br, bl;
};

// Whether two triangles (six indices) cover an axis-aligned rectangle, split along a diagonal.
bool FindAxisAlignedQuad(const std::vector<SDL_Vertex>& v, const int* tri, QuadCorners& out) {
    int quad[4];
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (std::find(quad, quad + count, tri[i]) == quad + count) {
            if (count == 4) {
                return false;
            }
            quad[count++] = tri[i];
        }
    }
    if (count != 4 || tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2] || tri[3] == tri[4] ||
        tri[4] == tri[5] || tri[3] == tri[5]) {
        return false;
    }
    float minX = v[quad[0]].position.x;
    float maxX = minX;
    float minY = v[quad[0]].position.y;
    float maxY = minY;
    for (int k : quad) {
        minX = std::min(minX, v[k].position.x);
        maxX = std::max(maxX, v[k].position.x);
        minY = std::min(minY, v[k].position.y);
        maxY = std::max(maxY, v[k].position.y);
    }
    if (!(minX < maxX) || !(minY < maxY)) {
        return false;
    }
    int corner[4] = {-1, -1, -1, -1};  // tl, tr, bl, br
    for (int k : quad) {
        const SDL_FPoint p = v[k].position;
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) {
            return false;
        }
        const int slot = (p.x == maxX ? 1 : 0) + (p.y == maxY ? 2 : 0);
        if (corner[slot] >= 0) {
            return false;
        }
        corner[slot] = k;
    }
    // The corners both triangles share must be a diagonal, or the two would overlap.
    int shared[2];
    int sharedCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::find(tri + 3, tri + 6, tri[i]) != tri + 6 && sharedCount < 2) {
            shared[sharedCount++] = tri[i];
        }
    }
    if (sharedCount != 2 || v[shared[0]].position.x == v[shared[1]].position.x ||
        v[shared[0]].position.y == v[shared[1]].position.y) {
        return false;
    }
    out = QuadCorners{corner[0], corner[1], corner[3], corner[2]};
    return true;
}

// Along the top edge u stays and v changes.
bool IsQuarterTurned(const std::vector<SDL_Vertex>& v, const QuadCorners& q) {
    const SDL_Vertex& a = v[q.tl];
    const SDL_Vertex& b = v[q.tr];
    return a.tex_coord.x == b.tex_coord.x && a.tex_coord.y != b.tex_coord.y;
}

void AddCentreFan(std::vector<SDL_Vertex>& v, const QuadCorners& q, std::vector<int>& out) {
    const int ring[4] = {q.tl, q.tr, q.br, q.bl};
    SDL_Vertex centre{};
    float r = 0, g = 0, b = 0, a = 0;
    for (int k : ring) {
        centre.position.x += v[k].position.x / 4;
        centre.position.y += v[k].position.y / 4;
        centre.tex_coord.x += v[k].tex_coord.x / 4;
        centre.tex_coord.y += v[k].tex_coord.y / 4;
        r += v[k].color.r / 4.0f;
        g += v[k].color.g / 4.0f;
        b += v[k].color.b / 4.0f;
        a += v[k].color.a / 4.0f;
    }
    centre.color = SDL_Color{static_cast<Uint8>(std::lround(r)), static_cast<Uint8>(std::lround(g)),
                             static_cast<Uint8>(std::lround(b)), static_cast<Uint8>(std::lround(a))};
    const int c = static_cast<int>(v.size());
    v.push_back(centre);
    for (int k = 0; k < 4; ++k) {
        out.insert(out.end(), {ring[k], ring[(k + 1) % 4], c});
    }
}

// An opaque rectangle straight into the offscreen surface, within the renderer's clip. SDL's own
// surface fill streams past the cache and is several times slower for rectangles a few dozen
// pixels wide, the size of most of a board's cells. Kept out of line: inlined, where its store
// loop falls in the drawing code moved with every change there, and a board's frame took a
// quarter longer when it straddled a branch-alignment boundary.
[[gnu::noinline]] void FillOpaque(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Rect rect, SDL_Color c) {
    if (!FlushAndClip(renderer, surface, rect, rect)) {
        return;
    }
    const Uint32 pixel = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
    auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(rect.y) * surface->pitch;
    for (int y = 0; y < rect.h; ++y, row += surface->pitch) {
        Uint32* first = reinterpret_cast<Uint32*>(row) + rect.x;
        std::fill(first, first + rect.w, pixel);
    }
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An unturned, unmirrored textured quad of one colour as a rectangle copy of the box of its UVs.
template <class Flush>
bool CopyUnturned(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& v,
                  const QuadCorners& q, const std::function<bool(const SDL_Rect&, const SDL_Rect&, SDL_Color)>& copy,
                  Flush& flush) {
    (void)renderer;
    const SDL_Color c = v[q.tl].color;
    for (int k : {q.tr, q.br, q.bl}) {
        if (!SameColor(c, v[k].color)) {
            return false;
        }
    }
    const SDL_FPoint a = v[q.tl].tex_coord;
    const SDL_FPoint b = v[q.br].tex_coord;
    if (!(a.x < b.x) || !(a.y < b.y) || a.x < 0.0f || a.y < 0.0f || b.x > 1.0f || b.y > 1.0f ||
        v[q.tr].tex_coord.x != b.x || v[q.tr].tex_coord.y != a.y || v[q.bl].tex_coord.x != a.x ||
        v[q.bl].tex_coord.y != b.y) {
        return false;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const int sx = static_cast<int>(std::lround(a.x * static_cast<float>(tw)));
    const int sy = static_cast<int>(std::lround(a.y * static_cast<float>(th)));
    const SDL_Rect src{sx, sy, static_cast<int>(std::lround(b.x * static_cast<float>(tw))) - sx,
                       static_cast<int>(std::lround(b.y * static_cast<float>(th))) - sy};
    if (src.w <= 0 || src.h <= 0) {
        return false;
    }
    const int x = static_cast<int>(v[q.tl].position.x);
    const int y = static_cast<int>(v[q.tl].position.y);
    const SDL_Rect dst{x, y, static_cast<int>(v[q.br].position.x) - x, static_cast<int>(v[q.br].position.y) - y};
    flush();
    return copy(src, dst, c);
}

// A quarter-turned textured quad as one turned rectangle copy, several times faster than its
// triangles: the source is the box of its UVs, the turn and mirror the ones that bring the
// source's first row to where the quad's UVs put it. False (nothing drawn) when the quad's
// shape or UVs do not allow it exactly.
bool CopyQuarterTurned(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& v,
                       const QuadCorners& q) {
    const SDL_Color c = v[q.tl].color;
    for (int k : {q.tr, q.br, q.bl}) {
        if (!SameColor(c, v[k].color)) {
            return false;
        }
    }
    const float bx = v[q.tl].position.x;
    const float by = v[q.tl].position.y;
    const float bw = v[q.br].position.x - bx;
    const float bh = v[q.br].position.y - by;
    // Turned about its centre the copy must land on whole pixels again.
    if (static_cast<int>(bw - bh) % 2 != 0) {
        return false;
    }
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = v[q.tl].tex_coord.x, u1 = u0, v0 = v[q.tl].tex_coord.y, v1 = v0;
    for (int k : {q.tr, q.br, q.bl}) {
        u0 = std::min(u0, v[k].tex_coord.x);
        u1 = std::max(u1, v[k].tex_coord.x);
        v0 = std::min(v0, v[k].tex_coord.y);
        v1 = std::max(v1, v[k].tex_coord.y);
    }
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                       static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                       static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                       static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0 || u0 < 0.0f || v0 < 0.0f || u1 > 1.0f || v1 > 1.0f) {
        return false;
    }
    // Which screen corners show the source's top-left and top-right.
    auto cornerWith = [&](float u, float vv) {
        for (int k : {q.tl, q.tr, q.br, q.bl}) {
            if (v[k].tex_coord.x == u && v[k].tex_coord.y == vv) {
                return k;
            }
        }
        return -1;
    };
    const int wantFirst = cornerWith(u0, v0);
    const int wantSecond = cornerWith(u1, v0);
    if (wantFirst < 0 || wantSecond < 0) {
        return false;
    }
    const float cx = bx + bw / 2;
    const float cy = by + bh / 2;
    const SDL_FRect dst{cx - bh / 2, cy - bw / 2, bh, bw};
    auto nearest = [&](float x, float y) {
        int best = q.tl;
        float bestD = 1e30f;
        for (int k : {q.tl, q.tr, q.br, q.bl}) {
            const float d = std::abs(v[k].position.x - x) + std::abs(v[k].position.y - y);
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        return best;
    };
    for (double angle : {90.0, 270.0}) {
        for (bool mirror : {false, true}) {
            // Where a point of the source at (s, t) of its size lands: mirrored, placed, turned
            // clockwise by `angle` about the centre (SDL's turn).
            auto land = [&](float s, float t) {
                const float px = dst.x + (mirror ? 1 - s : s) * dst.w - cx;
                const float py = dst.y + t * dst.h - cy;
                const float sn = angle == 90.0 ? 1.0f : -1.0f;  // the cosine of either is 0
                return std::pair<float, float>{cx - py * sn, cy + px * sn};
            };
            const auto [fx, fy] = land(0, 0);
            const auto [sx, sy] = land(1, 0);
            if (nearest(fx, fy) == wantFirst && nearest(sx, sy) == wantSecond) {
                SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(texture, c.a);
                SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr,
                                  mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                return true;
            }
        }
    }
    return false;
}


// Draws triangles by index: axis-aligned quads rearranged and snapped (see above), those of one
// plain colour as rectangle fills (opaque ones without blending, the fastest fill there is), any
// other triangles as they are. May add vertices (the centres of quarter-turned quads).
// `surface` is the offscreen target, null for a window.
// `copy` draws an unturned textured quad as a rectangle copy (false: it could not).
void DrawArranged(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Texture* texture, std::vector<SDL_Vertex>& v,
                  const std::vector<int>& indices, int count,
                  const std::function<bool(const SDL_Rect&, const SDL_Rect&, SDL_Color)>& copy) {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count));
    auto flush = [&] {
        if (!out.empty()) {
            SDL_RenderGeometry(renderer, texture, v.data(), static_cast<int>(v.size()), out.data(),
                               static_cast<int>(out.size()));
            out.clear();
        }
    };
    int i = 0;
    for (; i + 6 <= count; i += 6) {
        QuadCorners q{};
        if (!FindAxisAlignedQuad(v, &indices[static_cast<std::size_t>(i)], q)) {
            out.insert(out.end(), indices.begin() + i, indices.begin() + i + 6);
            continue;
        }
        // Corners shared with a neighbouring quad round the same way, so snapping in place is safe.
        for (int k : {q.tl, q.tr, q.br, q.bl}) {
            v[k].position.x = std::round(v[k].position.x);
            v[k].position.y = std::round(v[k].position.y);
        }
        if (v[q.tl].position.x == v[q.br].position.x || v[q.tl].position.y == v[q.br].position.y) {
            continue;  // thinner than half a pixel: covers no pixel centre
        }
        const SDL_Color c = v[q.tl].color;
        if (texture == nullptr && SameColor(c, v[q.tr].color) && SameColor(c, v[q.br].color) &&
            SameColor(c, v[q.bl].color)) {
            flush();
            const int x = static_cast<int>(v[q.tl].position.x);
            const int y = static_cast<int>(v[q.tl].position.y);
            const SDL_Rect rect{x, y, static_cast<int>(v[q.br].position.x) - x,
                                static_cast<int>(v[q.br].position.y) - y};
            if (c.a == 255 && surface != nullptr) {
                FillOpaque(renderer, surface, rect, c);
                continue;
            }
            SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer, &rect);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            continue;
        }
        if (texture != nullptr && IsQuarterTurned(v, q)) {
            flush();
            if (!CopyQuarterTurned(renderer, texture, v, q)) {
                AddCentreFan(v, q, out);
            }
        } else if (texture != nullptr && CopyUnturned(renderer, texture, v, q, copy, flush)) {
            continue;
        } else {
            out.insert(out.end(), {q.tl, q.tr, q.br, q.br, q.bl, q.tl});
        }
    }
    out.insert(out.end(), indices.begin() + i, indices.begin() + count);
    flush();
}

}  // namespace

namespace {

// The rows of a texture `height` rows tall that a mesh's texture coordinates reach down to: all
// of them when a coordinate lies outside the texture.
int RowsUnder(const std::vector<Vertex>& vertices, int height) {
    float bottom = 0.0f;
    for (const Vertex& v : vertices) {
        if (!(v.uv.y >= 0.0f && v.uv.y <= 1.0f)) {
            return height;
        }
        bottom = std::max(bottom, v.uv.y);
    }
    return static_cast<int>(std::ceil(bottom * static_cast<float>(height)));
}

// A texture coordinate `v` along a side of `full` texels, for SDL's texture of `held` texels
// along it (fewer where it holds only its top rows, see Upload). SDL finds a texel as the
// coordinate times the texture's size, in float, and the software renderer cuts that to a whole
// texel: a sprite's edge at 2/820 comes to 1.9999 and would start a texel early, and where that
// happens would depend on where the sprite lies in its atlas. So a coordinate within a hair of a
// texel's edge is taken as that edge, and the one given is the smallest float whose product with
// `held` reaches the texel position: that very position wherever a float gives it.
float TexelCoordinate(float v, int full, int held) {
    float at = v * static_cast<float>(full);
    const float edge = std::round(at);
    if (std::abs(at - edge) < 1.0f / 256.0f) {
        at = edge;
    }
    const float size = static_cast<float>(held);
    float w = at / size;
    while (w * size < at) {
        w = std::nextafter(w, std::numeric_limits<float>::max());
    }
    while (std::nextafter(w, std::numeric_limits<float>::lowest()) * size >= at) {
        w = std::nextafter(w, std::numeric_limits<float>::lowest());
    }
    return w;
}

}  // namespace

void Renderer::FillQuad(const std::array<Vector2, 4>& corners, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    std::vector<Vertex> v(4);
    for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        v[i].color = color;
    }
    DrawMesh(nullptr, v, {0, 1, 2, 2, 3, 0});
}

void Renderer::DrawTexture(const Texture& texture, const RectI& source, const RectF& dest,
                           const DrawOptions& options) {
    if (dest.empty() || source.w <= 0 || source.h <= 0 || options.color.a <= 0.0f) {
        return;
    }
    SDL_Texture* t = impl_->Upload(texture, source.y + source.h);
    if (t == nullptr) {
        return;
    }
    SDL_Color c = ToSdl(options.color);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_Rect src{source.x, source.y, source.w, source.h};
    const float rot = std::fmod(options.rotation, 360.0f);
    if (rot == 0.0f) {
        // Whole-pixel edges, so pieces that share an edge (slices, tiles) leave no seam.
        const float l = std::round(dest.x);
        const float tp = std::round(dest.y);
        SDL_FRect dst{l, tp, std::round(dest.right()) - l, std::round(dest.bottom()) - tp};
        if (dst.w > 0 && dst.h > 0) {
            SDL_RenderCopyF(impl_->renderer, t, &src, &dst);
        }
        return;
    }
    const Vector2 pivot = options.pivot.value_or(Vector2{dest.x + dest.w * 0.5f, dest.y + dest.h * 0.5f});
    SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    SDL_FPoint center{pivot.x - dest.x, pivot.y - dest.y};
    // SDL turns clockwise on the screen.
    SDL_RenderCopyExF(impl_->renderer, t, &src, &dst, -static_cast<double>(rot), &center, SDL_FLIP_NONE);
}

void Renderer::DrawSprite(const Sprite& sprite, const RectF& dest, const DrawOptions& options) {
    if (!sprite.texture()) {
        return;
    }
    const Texture& tex = *sprite.texture();
    const RectI r = sprite.rect();
    const SpriteBorder& b = sprite.border();
    if (!options.sliced || b.empty()) {
        DrawTexture(tex, r, dest, options);
        return;
    }
    // Nine slices: corners keep their size (times borderScale), edges and centre stretch. When
    // the rectangle is smaller than the borders, the borders shrink in proportion.
    float l = b.left * options.borderScale;
    float rt = b.right * options.borderScale;
    float tp = b.top * options.borderScale;
    float bt = b.bottom * options.borderScale;
    if (l + rt > dest.w && l + rt > 0) {
        const float k = dest.w / (l + rt);
        l *= k;
        rt *= k;
    }
    if (tp + bt > dest.h && tp + bt > 0) {
        const float k = dest.h / (tp + bt);
        tp *= k;
        bt *= k;
    }
    const int sx[4] = {r.x, r.x + static_cast<int>(b.left), r.x + r.w - static_cast<int>(b.right), r.x + r.w};
    const int sy[4] = {r.y, r.y + static_cast<int>(b.top), r.y + r.h - static_cast<int>(b.bottom), r.y + r.h};
    const float dx[4] = {dest.x, dest.x + l, dest.right() - rt, dest.right()};
    const float dy[4] = {dest.y, dest.y + tp, dest.bottom() - bt, dest.bottom()};
    DrawOptions piece = options;
    piece.pivot = options.pivot.value_or(Vector2{dest.x + dest.w * 0.5f, dest.y + dest.h * 0.5f});
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            RectI src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            RectF dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            DrawTexture(tex, src, dst, piece);
        }
    }
}

void Renderer::DrawMesh(const Texture* texture, const std::vector<Vertex>& vertices,
                        const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    SDL_Texture* t = nullptr;
    if (texture != nullptr) {
        t = impl_->Upload(*texture, RowsUnder(vertices, texture->height()));
        if (t == nullptr) {
            return;
        }
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // A texture that holds only its top rows (see Upload) takes v over the rows it holds.
    int heldRows = 0;
    if (t != nullptr) {
        SDL_QueryTexture(t, nullptr, nullptr, nullptr, &heldRows);
    }
    std::vector<SDL_Vertex> v(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        v[i].position = SDL_FPoint{vertices[i].position.x, vertices[i].position.y};
        v[i].color = ToSdl(vertices[i].color);
        v[i].tex_coord = t == nullptr
                             ? SDL_FPoint{vertices[i].uv.x, vertices[i].uv.y}
                             : SDL_FPoint{TexelCoordinate(vertices[i].uv.x, texture->width(), texture->width()),
                                          TexelCoordinate(vertices[i].uv.y, texture->height(), heldRows)};
    }
    // Indices that point past the vertices would read out of bounds; such a mesh is refused.
    const int n = static_cast<int>(vertices.size());
    for (int idx : indices) {
        if (idx < 0 || idx >= n) {
            Log::Error("mesh index " + std::to_string(idx) + " is outside its " + std::to_string(n) +
                       " vertices");
            return;
        }
    }
    const int count = static_cast<int>(indices.size() / 3 * 3);
    impl_->drawing = texture;
    Impl* impl = impl_.get();
    DrawArranged(impl_->renderer, impl_->surface, t, v, indices, count,
                 [impl, t](const SDL_Rect& src, const SDL_Rect& dst, SDL_Color c) {
                     return impl->CopyScaled(t, src, dst, c);
                 });
    impl_->drawing = nullptr;
}

void Renderer::DrawText(const Font& font, std::string_view utf8, Vector2 topLeft, Color color) {
    if (utf8.empty() || color.a <= 0.0f) {
        return;
    }
    auto key = std::make_pair(font.id(), std::string(utf8));
    auto it = impl_->texts.find(key);
    if (it == impl_->texts.end()) {
        it = impl_->texts.emplace(std::move(key), Impl::CachedText{font.RenderWhite(utf8), 0}).first;
    }
    it->second.lastUsed = impl_->frame;
    const Font::RenderedText& text = it->second.text;
    if (!text.texture) {
        return;
    }
    DrawOptions o;
    o.color = color;
    const Texture& tex = *text.texture;
    DrawTexture(tex, {0, 0, tex.width(), tex.height()},
                {std::round(topLeft.x) + static_cast<float>(text.offsetX),
                 std::round(topLeft.y) + static_cast<float>(text.offsetY),
                 static_cast<float>(tex.width()), static_cast<float>(tex.height())},
                o);
}

void Renderer::PushClip(const RectF& rect) {
    RectF r = clips_.empty() ? rect : RectF::Intersect(clips_.back(), rect);
    if (r.w < 0) {
        r.w = 0;
    }
    if (r.h < 0) {
        r.h = 0;
    }
    clips_.push_back(r);
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    SDL_Rect sr{x0, y0, static_cast<int>(std::lround(r.right())) - x0,
                static_cast<int>(std::lround(r.bottom())) - y0};
    if (sr.w <= 0 || sr.h <= 0) {
        // An empty clip must hide everything; SDL treats a zero-size rectangle as "no clip"
        // on some back ends, so clip to a pixel outside the target instead.
        sr = SDL_Rect{-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(impl_->renderer, &sr);
}

void Renderer::PopClip() {
    if (clips_.empty()) {
        Log::Warning("PopClip without a pushed clip rectangle");
        return;
    }
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    RectF r = clips_.back();
    clips_.pop_back();
    PushClip(r);
}

std::optional<RectF> Renderer::clip() const {
    if (clips_.empty()) {
        return std::nullopt;
    }
    return clips_.back();
}

namespace {

// Reads the whole target into `out` (rows `pitch` bytes apart) in `format`. Clip rectangles
// limit reads on some back ends, so the clip is lifted for the read and put back.
int ReadTarget(SDL_Renderer* renderer, Uint32 format, void* out, int pitch) {
    SDL_Rect clipRect;
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer, &clipRect);
    SDL_RenderSetClipRect(renderer, nullptr);
    const int rc = SDL_RenderReadPixels(renderer, nullptr, format, out, pitch);
    if (clipped) {
        SDL_RenderSetClipRect(renderer, &clipRect);
    }
    return rc;
}

}  // namespace

Result<std::shared_ptr<Texture>> Renderer::ReadPixels() const {
    using R = Result<std::shared_ptr<Texture>>;
    if (windowed() && !inFrame_) {
        return R::Failure("the window's pixels can only be read between BeginFrame and EndFrame");
    }
    const int w = width();
    const int h = height();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (ReadTarget(impl_->renderer, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
        return R::Failure("cannot read the target's pixels: " + sdl::LastError());
    }
    return Texture::Create(w, h, std::move(px), "screenshot");
}

Status Renderer::SaveScreenshot(const std::string& path) const {
    auto fail = [&path](const std::string& why) {
        return Status::Failure("cannot save a screenshot to '" + path + "': " + why);
    };
    // Written while the player waits: fast packing, the same pixels, read in the target's own
    // byte order; replaced atomically without waiting for the disk, as a screenshot can be taken
    // again.
    auto write = [&](const Png::Rows& rows) {
        Result<std::string> bytes = Png::Encode(rows, Png::Packing::Fast);
        if (!bytes) {
            return fail(bytes.error());
        }
        return Files::WriteAtomic(path, bytes.value(), Files::Durability::Replaced);
    };
    if (impl_->surface != nullptr) {
        // Offscreen, the rows are in memory already: packed where they lie once the queued
        // drawing has reached them.
        SDL_RenderFlush(impl_->renderer);
        SDL_Surface* s = impl_->surface;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
            return fail("cannot read the target's pixels: " + sdl::LastError());
        }
        Status written = write(Png::Rows{static_cast<const std::uint8_t*>(s->pixels), s->w, s->h,
                                         static_cast<std::size_t>(s->pitch), kTextureOrder});
        if (SDL_MUSTLOCK(s)) {
            SDL_UnlockSurface(s);
        }
        return written;
    }
    if (!inFrame_) {
        return fail("the window's pixels can only be read between BeginFrame and EndFrame");
    }
    const int w = width();
    const int h = height();
    const std::size_t pitch = static_cast<std::size_t>(w) * 4;
    // Not zeroed first: the read fills every byte.
    std::unique_ptr<std::uint8_t[]> px(new std::uint8_t[pitch * static_cast<std::size_t>(h)]);
    if (ReadTarget(impl_->renderer, kTextureFormat, px.get(), static_cast<int>(pitch)) != 0) {
        return fail("cannot read the target's pixels: " + sdl::LastError());
    }
    return write(Png::Rows{px.get(), w, h, pitch, kTextureOrder});
}

void Renderer::PushEvent(InputEvent event) {
    injected_.push_back(std::move(event));
}

void Renderer::PollEvents(std::vector<InputEvent>& out) {
    auto emit = [&](InputEvent e) {
        input_.Apply(e);
        out.push_back(std::move(e));
    };
    for (auto& e : injected_) {
        emit(std::move(e));
    }
    injected_.clear();
    if (!impl_->videoStarted) {
        return;
    }
    using T = InputEvent::Type;
    SDL_Event ev;
    while (SDL_PollEvent(&ev) != 0) {
        InputEvent e;
        switch (ev.type) {
            case SDL_QUIT:
                e.type = T::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID) {
                    continue;  // the finger events carry touches
                }
                e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                e.button = TranslateButton(ev.button.button);
                e.position =
                    impl_->WindowToTarget(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) {
                    continue;
                }
                e.type = T::MouseMove;
                e.position =
                    impl_->WindowToTarget(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                e.type = T::Wheel;
                e.wheel = {ev.wheel.preciseX, ev.wheel.preciseY};
                e.position = input_.mousePosition();
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                e.type = ev.type == SDL_FINGERDOWN ? T::FingerDown
                         : ev.type == SDL_FINGERUP ? T::FingerUp
                                                   : T::FingerMove;
                e.fingerId = static_cast<std::int64_t>(ev.tfinger.fingerId);
                e.position = {ev.tfinger.x * static_cast<float>(width()),
                              ev.tfinger.y * static_cast<float>(height())};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                e.key = TranslateKey(ev.key.keysym.sym);
                e.repeat = ev.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                e.type = T::TextInput;
                e.text = ev.text.text;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                    ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    exposed_ = true;
                }
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    e.type = T::WindowResized;
                    e.width = width();
                    e.height = height();
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    e.type = T::FocusGained;
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.type = T::FocusLost;
                } else {
                    continue;
                }
                break;
            default:
                continue;
        }
        emit(std::move(e));
    }
}

}  // namespace engine
