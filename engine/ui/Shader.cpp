#include "engine/ui/Shader.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

TextureSampler::TextureSampler(std::shared_ptr<const Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        pixels_ = texture_->pixels().data();
        width_ = texture_->width();
        height_ = texture_->height();
    }
}

Color TextureSampler::Sample(Vector2 uv) const {
    if (pixels_ == nullptr) {
        return Color::clear();
    }
    const int x = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(width_))), 0, width_ - 1);
    const int row = std::clamp(static_cast<int>(std::floor((1.0f - uv.y) * static_cast<float>(height_))), 0, height_ - 1);
    const std::uint8_t* p = pixels_ + (static_cast<size_t>(row) * width_ + x) * 4;
    constexpr float k = 1.0f / 255.0f;
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

Shader::Shader(std::string name, Binder binder) : name_(std::move(name)), binder_(std::move(binder)) {}

Shader::Program Shader::Bind(const Material& material, std::shared_ptr<const Texture> mainTexture) const {
    return binder_ ? binder_(material, std::move(mainTexture)) : Program{};
}

namespace {

std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<const Shader>, std::less<>> m;
        m["Sprites/Default"] = std::make_shared<Shader>(
            "Sprites/Default", [](const Material&, std::shared_ptr<const Texture> main) -> Shader::Program {
                return [sampler = TextureSampler(std::move(main))](const Fragment& f) {
                    Color c = sampler.empty() ? Color::white() : sampler.Sample(f.uv);
                    return Color{c.r * f.color.r, c.g * f.color.g, c.b * f.color.b, c.a * f.color.a};
                };
            });
        return m;
    }();
    return shaders;
}

}  // namespace

void Shader::Register(std::shared_ptr<const Shader> shader) {
    if (shader) {
        Registry()[shader->name()] = std::move(shader);
    }
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it != r.end() ? it->second : nullptr;
}

}  // namespace engine
