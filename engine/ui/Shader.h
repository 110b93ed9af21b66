#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

// What a CPU shader is asked for one pixel: the texture coordinate (0..1 from the bottom-left
// of the main texture), the point of the world the pixel shows (zero for full-target passes),
// the vertex colour, and what the target holds there before the pass writes the result.
struct Fragment {
    Vector2 uv{};
    Vector3 worldPosition{};
    Color color = Color::white();
    Color destination = Color::clear();
};

// Reads a texture by texture coordinate (v up), nearest pixel, clamped at the edges; an absent
// texture reads transparent black. Holds the texture's pixels for as long as it lives: make one
// per pass, not per pixel.
class TextureSampler {
public:
    explicit TextureSampler(std::shared_ptr<const Texture> texture);
    Color Sample(Vector2 uv) const {
        if (pixels_ == nullptr) {
            return Color::clear();
        }
        // Clamped as floats first: the conversion of an out-of-range float is undefined.
        const float fx = std::clamp(uv.x * widthF_, 0.0f, widthF_ - 1.0f);
        const float fy = std::clamp((1.0f - uv.y) * heightF_, 0.0f, heightF_ - 1.0f);
        const std::uint8_t* p = pixels_ + (static_cast<size_t>(fy) * static_cast<size_t>(width_) + static_cast<size_t>(fx)) * 4;
        constexpr float k = 1.0f / 255.0f;
        return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
    }
    bool empty() const { return pixels_ == nullptr; }

private:
    std::shared_ptr<const Texture> texture_;
    const std::uint8_t* pixels_ = nullptr;
    int width_ = 0;
    float widthF_ = 0.0f;
    float heightF_ = 0.0f;
};

// A shader that runs on the CPU. Binding it to a material and a main texture once per pass
// resolves the material's properties; the bound program then colours each pixel.
class Shader {
public:
    using Program = std::function<Color(const Fragment&)>;
    using Binder = std::function<Program(const Material& material, std::shared_ptr<const Texture> mainTexture)>;

    Shader(std::string name, Binder binder);
    const std::string& name() const { return name_; }
    Program Bind(const Material& material, std::shared_ptr<const Texture> mainTexture) const;

    // Shaders by name, for material assets. Registering a name again replaces the shader.
    // "Sprites/Default" (main texture times vertex colour) is always there.
    static void Register(std::shared_ptr<const Shader> shader);
    static std::shared_ptr<const Shader> Find(std::string_view name);

private:
    std::string name_;
    Binder binder_;
};

}  // namespace engine
