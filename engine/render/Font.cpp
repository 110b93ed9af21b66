#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/SdlSupport.h"

#ifndef ENGINE_FONT_REGULAR
#define ENGINE_FONT_REGULAR "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifndef ENGINE_FONT_BOLD
#define ENGINE_FONT_BOLD "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif
#ifndef ENGINE_FONT_FALLBACK
#define ENGINE_FONT_FALLBACK ""
#endif
#ifndef ENGINE_FONT_THAI
#define ENGINE_FONT_THAI ""
#endif
#ifndef ENGINE_FONT_THAI_BOLD
#define ENGINE_FONT_THAI_BOLD ""
#endif

namespace engine {
namespace {

std::uint64_t NextFontId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

TTF_Font* OpenFace(const std::string& file, int size, std::string& error) {
    if (TTF_Init() != 0) {
        error = "cannot start the font library: " + sdl::LastError();
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, 0);
    if (f == nullptr) {
        error = "cannot open font '" + file + "': " + sdl::LastError("unreadable font");
        TTF_Quit();
        return nullptr;
    }
    TTF_SetFontKerning(f, 0);
    return f;
}

}  // namespace

struct Font::Impl {
    // A face is opened when first asked for: a fallback only when a code point lacks in every face
    // before it. The CJK collection and the Thai faces are large, and most texts never reach them.
    struct Face {
        std::string file;
        TTF_Font* font = nullptr;
        bool tried = false;  // opened, or failed once (with its one warning)
    };
    int size = 0;
    mutable std::vector<Face> faces;  // main face first, then fallbacks

    ~Impl() {
        for (Face& face : faces) {
            if (face.font != nullptr) {
                TTF_CloseFont(face.font);
                TTF_Quit();
            }
        }
    }

    TTF_Font* Main() const { return faces[0].font; }

    // The face, opened now if it has not been tried; null when it cannot be opened.
    TTF_Font* Get(std::size_t i) const {
        Face& face = faces[i];
        if (!face.tried) {
            face.tried = true;
            std::string error;
            face.font = OpenFace(face.file, size, error);
            if (face.font == nullptr) {
                // A missing fallback only costs the glyphs it would have drawn.
                Log::Warning("font fallback skipped: " + error);
            }
        }
        return face.font;
    }

    // Index of the first face that has the code point; none has it: -1.
    int Provider(char32_t cp) const {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            TTF_Font* f = Get(i);
            if (f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Index of the face that draws the code point (the main face for one none has).
    std::size_t FaceFor(char32_t cp) const {
        const int i = Provider(cp);
        return i < 0 ? 0 : static_cast<std::size_t>(i);
    }
};

Font::Font(std::unique_ptr<Impl> impl, int size) : impl_(std::move(impl)), size_(size), id_(NextFontId()) {}

Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::string& file, int pixelSize,
                                         const std::vector<std::string>& fallbackFiles) {
    using R = Result<std::shared_ptr<Font>>;
    if (pixelSize <= 0 || pixelSize > 1000) {
        return R::Failure("font '" + file + "': size " + std::to_string(pixelSize) + " is out of range");
    }
    auto impl = std::make_unique<Impl>();
    impl->size = pixelSize;
    std::string error;
    TTF_Font* main = OpenFace(file, pixelSize, error);
    if (main == nullptr) {
        return R::Failure(error);
    }
    impl->faces.push_back({file, main, true});
    for (const auto& fb : fallbackFiles) {
        if (!fb.empty()) {
            impl->faces.push_back({fb, nullptr, false});
        }
    }
    return std::shared_ptr<Font>(new Font(std::move(impl), pixelSize));
}

std::string Font::DefaultFontFile(bool bold) {
    return bold ? ENGINE_FONT_BOLD : ENGINE_FONT_REGULAR;
}

std::vector<std::string> Font::FallbackFontFiles(bool bold) {
    std::vector<std::string> files;
    for (const char* file : {ENGINE_FONT_FALLBACK, bold ? ENGINE_FONT_THAI_BOLD : ENGINE_FONT_THAI}) {
        if (file[0] != '\0') {
            files.emplace_back(file);
        }
    }
    return files;
}

std::shared_ptr<const Font> Font::Default(int pixelSize, bool bold) {
    static std::mutex mutex;
    static std::map<std::pair<int, bool>, std::shared_ptr<const Font>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto font = Load(DefaultFontFile(bold), pixelSize, FallbackFontFiles(bold));
    if (!font) {
        Log::Error(font.error());
        return nullptr;
    }
    cache[key] = font.value();
    return font.value();
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(impl_->Main());
}
int Font::ascent() const {
    return TTF_FontAscent(impl_->Main());
}
int Font::descent() const {
    return TTF_FontDescent(impl_->Main());
}

bool Font::HasGlyph(char32_t codePoint) const {
    return impl_->Provider(codePoint) >= 0;
}

Font::GlyphMetrics Font::GetGlyphMetrics(char32_t codePoint) const {
    GlyphMetrics m;
    TTF_Font* face = impl_->Get(impl_->FaceFor(codePoint));
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(codePoint), &m.minX, &m.maxX, &m.minY, &m.maxY,
                           &m.advance) != 0) {
        return {};
    }
    return m;
}

int Font::GetAdvance(char32_t codePoint) const {
    return GetGlyphMetrics(codePoint).advance;
}

int Font::MeasureText(std::string_view utf8) const {
    int width = 0;
    for (char32_t cp : Utf8::Decode(utf8)) {
        width += GetAdvance(cp);
    }
    return width;
}

Font::RenderedText Font::RenderWhite(std::string_view utf8) const {
    RenderedText out;
    const std::u32string cps = Utf8::Decode(utf8);
    if (cps.empty()) {
        return out;
    }
    // Runs of code points drawn by one face. The face renders a run with its image's left edge at
    // the leftmost ink of the run or at the run's pen position, whichever lies further left (a
    // combining mark reaches left of its zero-width pen position, over the letter before it).
    struct Run {
        std::size_t face;
        std::string text;
        int penX;
        int inkLeft;  // relative to penX, never above 0
    };
    std::vector<Run> runs;
    int pen = 0;
    for (char32_t cp : cps) {
        std::size_t face = impl_->FaceFor(cp);
        if (runs.empty() || runs.back().face != face) {
            runs.push_back({face, {}, pen, 0});
        }
        Run& run = runs.back();
        Utf8::Append(run.text, cp);
        const GlyphMetrics metrics = GetGlyphMetrics(cp);
        run.inkLeft = std::min(run.inkLeft, pen - run.penX + metrics.minX);
        pen += metrics.advance;
    }
    out.width = pen;

    struct Piece {
        SDL_Surface* surface;
        int x;
        int y;
    };
    std::vector<Piece> pieces;
    const int mainAscent = ascent();
    int top = 0;
    int bottom = TTF_FontHeight(impl_->Main());
    int left = 0;
    int right = pen;
    for (const Run& run : runs) {
        TTF_Font* face = impl_->Get(run.face);
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (s == nullptr) {
            continue;  // a run of zero-width glyphs renders nothing
        }
        int y = mainAscent - TTF_FontAscent(face);  // baselines line up
        const int x = run.penX + run.inkLeft;
        pieces.push_back({s, x, y});
        top = std::min(top, y);
        bottom = std::max(bottom, y + s->h);
        left = std::min(left, x);
        right = std::max(right, x + s->w);
    }
    if (pieces.empty() || right <= left) {
        for (auto& p : pieces) {
            SDL_FreeSurface(p.surface);
        }
        return out;
    }
    const int w = right - left;
    const int h = bottom - top;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    }
    for (auto& p : pieces) {
        const int sw = p.surface->w;
        const int sh = p.surface->h;
        // The part of the piece inside the image (pieces lie inside by construction; kept safe).
        const int x0 = std::max(0, left - p.x);
        const int x1 = std::min(sw, w + left - p.x);
        const int y0 = std::max(0, top - p.y);
        const int y1 = std::min(sh, h + top - p.y);
        // Coverage "over" what earlier pieces left, from each source pixel's alpha.
        auto over = [&](int y, auto alphaAt) {
            std::uint8_t* row = rgba.data() + (static_cast<std::size_t>(p.y - top + y) * w + (p.x - left)) * 4;
            for (int x = x0; x < x1; ++x) {
                const int sa = alphaAt(x);
                std::uint8_t& da = row[static_cast<std::size_t>(x) * 4 + 3];
                da = static_cast<std::uint8_t>(sa + da * (255 - sa) / 255);
            }
        };
        if (p.surface->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(p.surface) == 0) {
            // What the blended renderer gives: the alpha is each 32-bit pixel's top byte.
            const auto* pixels = static_cast<const std::uint8_t*>(p.surface->pixels);
            for (int y = y0; y < y1; ++y) {
                const auto* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.surface->pitch);
                over(y, [src](int x) {
                    Uint32 v;
                    std::memcpy(&v, src + static_cast<std::size_t>(x) * 4, 4);
                    return static_cast<int>(v >> 24);
                });
            }
            SDL_UnlockSurface(p.surface);
        } else {
            const std::vector<std::uint8_t> src = sdl::ToRgba(p.surface);
            if (!src.empty()) {
                for (int y = y0; y < y1; ++y) {
                    const std::uint8_t* from = src.data() + static_cast<std::size_t>(y) * sw * 4;
                    over(y, [from](int x) { return static_cast<int>(from[static_cast<std::size_t>(x) * 4 + 3]); });
                }
            }
        }
        SDL_FreeSurface(p.surface);
    }
    auto tex = Texture::Create(w, h, std::move(rgba), std::string(utf8));
    if (tex) {
        out.texture = tex.value();
        out.offsetY = top;
        out.offsetX = left;
    }
    return out;
}

Font::RenderedText Font::Render(std::string_view utf8, Color color) const {
    RenderedText out = RenderWhite(utf8);
    if (!out.texture) {
        return out;
    }
    auto to8 = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<std::uint8_t> px = out.texture->pixels();
    const std::uint8_t r = to8(color.r), g = to8(color.g), b = to8(color.b);
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = static_cast<std::uint8_t>(std::lround(px[i + 3] * a));
    }
    out.texture->SetPixels(px);
    return out;
}

}  // namespace engine
