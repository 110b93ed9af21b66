#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/core/SceneChanges.h"
#include "engine/render/SdlSupport.h"

namespace engine {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// Takes over a surface that SDL_image just read (null when it failed); `verb` says how it was read.
Result<std::shared_ptr<Texture>> FromSurface(SDL_Surface* surface, const char* verb, std::string name) {
    if (surface == nullptr) {
        return Result<std::shared_ptr<Texture>>::Failure(std::string("cannot ") + verb + " image '" + name +
                                                         "': " + sdl::LastError("unreadable image"));
    }
    const int w = surface->w;
    const int h = surface->h;
    std::vector<std::uint8_t> rgba = sdl::ToRgba(surface);
    SDL_FreeSurface(surface);
    if (rgba.empty()) {
        return Result<std::shared_ptr<Texture>>::Failure("cannot convert image '" + name +
                                                         "': " + sdl::LastError());
    }
    return Texture::Create(w, h, std::move(rgba), std::move(name));
}

// A PNG's header names its size before any pixel is decoded: a file that claims more than the
// limit is refused there, before the decoder allocates for it. Other formats pass to the decoder.
Status CheckPngHeader(std::string_view head, const std::string& name) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head.size() < 8 || std::memcmp(head.data(), kSignature, 8) != 0) {
        return Status::Ok();
    }
    if (head.size() < 24 || head.substr(12, 4) != "IHDR") {
        return Status::Failure("image '" + name + "' is a PNG without a valid header");
    }
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        }
        return v;
    };
    const std::uint32_t w = be32(16);
    const std::uint32_t h = be32(20);
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(Texture::kMaxSide) ||
        h > static_cast<std::uint32_t>(Texture::kMaxSide)) {
        return Status::Failure("image '" + name + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels; the limit is " + std::to_string(Texture::kMaxSide) + " per side");
    }
    return Status::Ok();
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(std::move(rgba)),
      id_(NextTextureId()) {}

Result<std::shared_ptr<Texture>> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba,
                                                 std::string name) {
    using R = Result<std::shared_ptr<Texture>>;
    if (width <= 0 || height <= 0) {
        return R::Failure("texture '" + name + "': size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is not positive");
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        return R::Failure("texture '" + name + "': " + std::to_string(rgba.size()) +
                          " bytes of pixels, expected " + std::to_string(expected));
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

std::shared_ptr<Texture> Texture::Filled(int width, int height, Color32 color, std::string name) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::string& file) {
    char head[24] = {};
    std::size_t got = 0;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    if (Status s = CheckPngHeader(std::string_view(head, got), file); !s) {
        return Result<std::shared_ptr<Texture>>::Failure(s.error());
    }
    sdl::EnsureImageInit();
    SDL_Surface* surface = IMG_Load(file.c_str());
    return FromSurface(surface, "load", file);
}

Result<std::shared_ptr<Texture>> Texture::Decode(std::string_view bytes, std::string name) {
    if (Status s = CheckPngHeader(bytes.substr(0, 24), name); !s) {
        return Result<std::shared_ptr<Texture>>::Failure(s.error());
    }
    sdl::EnsureImageInit();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    return FromSurface(surface, "decode", std::move(name));
}

void Texture::Changed() {
    ++version_;
    SceneChanges::PictureChanged();
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
    Changed();
}

bool Texture::SetPixels(const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != pixels_.size()) {
        return false;
    }
    pixels_ = rgba;
    Changed();
    return true;
}

void Texture::SetFilter(Filter filter) {
    if (filter != filter_) {
        filter_ = filter;
        Changed();
    }
}

}  // namespace engine
