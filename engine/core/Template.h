#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace engine {

class GameObject;
class Component;

// An object template: a JSON description of an object tree, loaded from <root>/<path>.json
// (Resources::Load<Template>("Prefabs/UI/UIMain")). Format of a node:
//   {
//     "name": "Content",                 default "GameObject"
//     "active": true,                    default true
//     "position": [x, y, z],             local; [x, y] or a number list of 2 or 3; default 0
//     "rotation": z | [x, y, z],         degrees; default 0
//     "scale": [x, y, z] | s,            default 1
//     "components": [ {"type": "UIMain", "enabled": true, "fields": { ... }} ],
//     "children": [ node, ... ]
//   }
// A field that refers to an object or component of the same template is {"ref": "path"}, the
// path of names from the template root ("" is the root itself, "Content/BG/btnNext" a
// descendant). A component type named "Transform" or a Transform subclass replaces the node's
// transform (the UI's rect transform); a node lists at most one of them. Unknown component types
// and unreadable fields are logged and skipped; a structurally broken file (a second transform
// on a node, nodes nested deeper than kMaxDepth) fails to load or to instantiate, with an error
// that names the file and the node's path.
class Template {
public:
    // Levels of nodes a template may have, the root being level 1.
    static constexpr int kMaxDepth = 256;

    // Checks the structure; an error text names the bad node on failure.
    static LoadResult<Template> Parse(std::string_view json, std::string sourceName);
    static LoadResult<Template> FromJson(nlohmann::json root, std::string sourceName);

    const nlohmann::json& root() const { return root_; }
    const std::string& sourceName() const { return source_; }

private:
    nlohmann::json root_;
    std::string source_;
};

// What a component's Deserialize sees while a template is instantiated.
class TemplateContext {
public:
    GameObject* root() const { return root_; }
    // The object at a path from the template root; null when missing.
    GameObject* FindObject(std::string_view path) const;
    // Resolves a reference value {"ref": "path"} (null is an empty reference). A broken path is
    // logged and gives null.
    GameObject* ResolveObject(const nlohmann::json& ref) const;
    // The first component of type T (or derived from it) on the referenced object.
    template <class T>
    T* ResolveComponent(const nlohmann::json& ref) const {
        GameObject* go = ResolveObject(ref);
        T* found = go != nullptr ? FirstOf<T>(go) : nullptr;
        if (go != nullptr && found == nullptr) {
            MissingComponent(ref);
        }
        return found;
    }

    // Readers for the usual field kinds: true when the key was present and of a usable kind,
    // false (out unchanged) when missing; a present but wrong value is logged.
    bool Read(const nlohmann::json& fields, const char* key, bool& out) const;
    bool Read(const nlohmann::json& fields, const char* key, int& out) const;
    bool Read(const nlohmann::json& fields, const char* key, float& out) const;
    bool Read(const nlohmann::json& fields, const char* key, double& out) const;
    bool Read(const nlohmann::json& fields, const char* key, std::string& out) const;
    bool Read(const nlohmann::json& fields, const char* key, Vector2& out) const;
    bool Read(const nlohmann::json& fields, const char* key, Vector3& out) const;
    bool Read(const nlohmann::json& fields, const char* key, Color& out) const;
    // Object reference field; also for Ref<Transform> (the object's transform).
    bool Read(const nlohmann::json& fields, const char* key, Ref<GameObject>& out) const;
    // Component reference field: the first component of type T on the referenced object.
    template <class T>
    bool ReadRef(const nlohmann::json& fields, const char* key, Ref<T>& out) const {
        const nlohmann::json* v = Field(fields, key);
        if (v == nullptr) {
            return false;
        }
        out = Ref<T>(ResolveComponent<T>(*v));
        return true;
    }
    // A component reference to an object the holder copies (a cell template): refused, logged
    // and left empty when it is the object being read or one of its parents, since every copy
    // would then hold the holder again.
    template <class T>
    bool ReadCopySource(const nlohmann::json& fields, const char* key, Ref<T>& out) const {
        const nlohmann::json* v = Field(fields, key);
        if (v == nullptr) {
            return false;
        }
        GameObject* go = ResolveObject(*v);
        T* found = nullptr;
        if (go != nullptr && !ContainsHolder(go, key)) {
            found = FirstOf<T>(go);
            if (found == nullptr) {
                MissingComponent(*v);
            }
        }
        out = Ref<T>(found);
        return true;
    }

    // The object whose component's fields are being read; null outside a field read.
    GameObject* holder() const { return holder_; }
    // Names from the template root to `go` ("UIMain/Content/BG"), for messages.
    static std::string NodePath(const GameObject* go);

    // Where log messages say the problem is ("Prefabs/UI/UIMain").
    const std::string& sourceName() const { return source_; }

    // Value readers shared with the template loader: [x, y(, z)] arrays or {"x":..} objects;
    // colours as [r, g, b(, a)] or {"r":..}. False when the value has another shape.
    static bool ToVector2(const nlohmann::json& v, Vector2& out);
    static bool ToVector3(const nlohmann::json& v, Vector3& out);
    static bool ToColor(const nlohmann::json& v, Color& out);

private:
    friend class detail::World;
    template <class T>
    static T* FirstOf(GameObject* go);
    void MissingComponent(const nlohmann::json& ref) const;
    // True (and logged) when `source` is the holder or one of its parents.
    bool ContainsHolder(const GameObject* source, const char* key) const;
    // "file at node path" for messages about the holder.
    std::string Where() const;
    const nlohmann::json* Field(const nlohmann::json& fields, const char* key) const;
    void Bad(const char* key, const char* expected) const;
    // Reads `key` when present; `convert` refuses a value of the wrong shape, which is logged.
    template <class T, class Convert>
    bool ReadWith(const nlohmann::json& fields, const char* key, T& out, const char* expected,
                  Convert convert) const;

    GameObject* root_ = nullptr;
    GameObject* holder_ = nullptr;
    std::string source_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* TemplateContext::FirstOf(GameObject* go) {
    return go->GetComponent<T>();
}

}  // namespace engine
