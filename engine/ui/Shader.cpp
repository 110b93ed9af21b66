/*
 * Samples textures, binds shaders to materials and keeps a process-wide table of shaders by name.
 * A caller finds a shader, binds it to a material and texture once, then runs the returned program
 * for each pixel. The table is built on first use.
 */
#include "engine/ui/Shader.h"

#include <map>

namespace engine {

TextureSampler::TextureSampler(std::shared_ptr<const Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        // The raw pointer is borrowed from the texture, which texture_ keeps alive; without a
        // texture it stays null and Sample returns clear.
        pixels_ = texture_->pixels().data();
        width_ = texture_->width();
        widthF_ = static_cast<float>(width_);
        heightF_ = static_cast<float>(texture_->height());
    }
}

Shader::Shader(std::string name, Binder binder) : name_(std::move(name)), binder_(std::move(binder)) {}

// A shader without a binder yields an empty program, and calling that throws
// std::bad_function_call, so test it first.
Shader::Program Shader::Bind(const Material& material, std::shared_ptr<const Texture> mainTexture) const {
    return binder_ ? binder_(material, std::move(mainTexture)) : Program{};
}

namespace {

// std::less<> lets Find look up a string_view without building a std::string.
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
