#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Texture.h"
#include "engine/ui/Shader.h"

namespace engine {

// A shader and the properties it reads, by name: textures, matrices, floats and colours. A
// property of another kind under the same name is replaced. Reading a missing property gives
// the kind's empty value (no texture, the identity, 0, transparent black).
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader);

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<const Shader> shader);

    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    void SetMatrix(std::string_view name, const Matrix4x4& value);
    Matrix4x4 GetMatrix(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Goes up with every change of the shader or a property, and with every change of the
    // pixels of a bound texture: what the material draws can only differ when it differs.
    std::uint64_t stamp() const;

    // The shader bound to this material for one pass; empty without a shader.
    Shader::Program Bind(std::shared_ptr<const Texture> mainTexture) const;

    // A material asset: <resource root>/<path>.json holding {"shader": name, "floats": {..},
    // "colors": {..}, "textures": {name: texture path}}. The same path gives the same material
    // while anything holds it; null (and a logged error) when the file or the shader is wrong.
    static std::shared_ptr<Material> Load(std::string_view path);

private:
    using Value = std::variant<std::shared_ptr<const Texture>, Matrix4x4, float, Color>;
    struct Property {
        std::string name;
        Value value;
    };
    const Value* Find(std::string_view name) const;
    void Set(std::string_view name, Value value);

    std::shared_ptr<const Shader> shader_;
    std::vector<Property> properties_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
