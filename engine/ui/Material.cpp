/*
 * Stores named shader inputs in a flat list of variants and passes itself to its shader when a
 * pass is bound. The typed setters go through Set and the typed getters through Find, so a name
 * holds one value of one kind at a time. version_ counts changes to the shader and the properties,
 * and stamp() mixes it with the state of the bound textures to give one number to compare. Load
 * builds a material from a JSON asset through SharedAssets, filling it with the same setters.
 */
#include "engine/ui/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/SharedAssets.h"

namespace engine {

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

// The properties stay as they are, so values set for the old shader remain under their names.
void Material::SetShader(std::shared_ptr<const Shader> shader) {
    shader_ = std::move(shader);
    ++version_;
}

// The pointer leads into properties_, so it must not be kept across a Set, which may grow the
// vector and move its contents.
const Material::Value* Material::Find(std::string_view name) const {
    for (const Property& p : properties_) {
        if (p.name == name) {
            return &p.value;
        }
    }
    return nullptr;
}

void Material::Set(std::string_view name, Value value) {
    // Counts even when the new value equals the old one, so setting a property every frame also
    // changes version_ every frame.
    ++version_;
    for (Property& p : properties_) {
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    }
    properties_.push_back(Property{std::string(name), std::move(value)});
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    Set(name, std::move(texture));
}
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) {
    Set(name, value);
}
void Material::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void Material::SetColor(std::string_view name, Color value) {
    Set(name, value);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    // get_if gives null when the name holds another kind, so a wrong kind reads like a missing
    // name; the other getters work the same way. After SetFloat("x", 2), GetFloat("x") is 2 and
    // GetTexture("x") is null.
    const auto* t = v != nullptr ? std::get_if<std::shared_ptr<const Texture>>(v) : nullptr;
    return t != nullptr ? *t : nullptr;
}
Matrix4x4 Material::GetMatrix(std::string_view name) const {
    const Value* v = Find(name);
    const auto* m = v != nullptr ? std::get_if<Matrix4x4>(v) : nullptr;
    return m != nullptr ? *m : Matrix4x4::identity();
}
float Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    const auto* f = v != nullptr ? std::get_if<float>(v) : nullptr;
    return f != nullptr ? *f : 0.0f;
}
Color Material::GetColor(std::string_view name) const {
    const Value* v = Find(name);
    const auto* c = v != nullptr ? std::get_if<Color>(v) : nullptr;
    return c != nullptr ? *c : Color::clear();
}
bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

// Texture pixels can change without a call to Set, so each bound texture's id and version are
// mixed in on every call. Multiplying before each mix makes the order of the textures count. The
// result is a hash once a texture is bound: compare it for equality, not for which is larger. Null
// textures add nothing.
std::uint64_t Material::stamp() const {
    std::uint64_t h = version_;
    for (const Property& p : properties_) {
        if (const auto* t = std::get_if<std::shared_ptr<const Texture>>(&p.value); t != nullptr && *t) {
            h = h * 1000003u ^ ((*t)->id() << 32 ^ (*t)->version());
        }
    }
    return h;
}

Shader::Program Material::Bind(std::shared_ptr<const Texture> mainTexture) const {
    return shader_ ? shader_->Bind(*this, std::move(mainTexture)) : Shader::Program{};
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    // The result is shared by path, so a later setter call on it shows for everyone who holds it.
    // Each failure below fills in error and returns null, which also drops a partly filled
    // material.
    return SharedAssets<Material>::Load(
        "Material", path, [](const nlohmann::json& file, std::string& error) -> std::shared_ptr<Material> {
            auto name = file.find("shader");
            if (name == file.end() || !name->is_string()) {
                error = "\"shader\" must name a shader";
                return nullptr;
            }
            std::shared_ptr<const Shader> shader = Shader::Find(name->get<std::string>());
            if (!shader) {
                error = "there is no shader " + name->get<std::string>();
                return nullptr;
            }
            auto material = std::make_shared<Material>(std::move(shader));
            // A group that is missing or is not an object is skipped without an error, but one bad
            // entry inside a group fails the whole load. The colours and textures below follow the
            // same rule.
            if (auto floats = file.find("floats"); floats != file.end() && floats->is_object()) {
                for (const auto& [key, value] : floats->items()) {
                    if (!value.is_number()) {
                        error = "float " + key + " is no number";
                        return nullptr;
                    }
                    material->SetFloat(key, value.get<float>());
                }
            }
            if (auto colors = file.find("colors"); colors != file.end() && colors->is_object()) {
                for (const auto& [key, value] : colors->items()) {
                    Color c;
                    if (!TemplateContext::ToColor(value, c)) {
                        error = "colour " + key + " is no colour";
                        return nullptr;
                    }
                    material->SetColor(key, c);
                }
            }
            if (auto textures = file.find("textures"); textures != file.end() && textures->is_object()) {
                for (const auto& [key, value] : textures->items()) {
                    // A value that is not a string skips the load and leaves an empty result, so
                    // it ends in the same error as a texture that fails to load.
                    LoadResult<Texture> texture =
                        value.is_string() ? Resources::Load<Texture>(value.get<std::string>()) : LoadResult<Texture>{};
                    if (!texture) {
                        error = "texture " + key + " cannot be loaded";
                        return nullptr;
                    }
                    material->SetTexture(key, texture.shared());
                }
            }
            return material;
        });
}

}  // namespace engine
