/*
 * Turns JSON into a checked Template, and gives components typed access to their fields while one
 * is instantiated. Parse and FromJson pass the whole tree through CheckTree before a Template is
 * made, and hand a structural error back as text. TemplateContext is more lenient: its readers log
 * a bad value, with Where naming the source and the object being read, and carry on. Most Read
 * overloads go through ReadWith, which finds the key, converts the value and logs a mismatch. The
 * context's root, holder and source are not set here; detail::World has access to them as a
 * friend.
 */
#include "engine/core/Template.h"

#include <deque>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Checks one node's own keys (not its children); returns an error text naming the node, or
// empty. `path` is the node's path, its own name last.
std::string CheckNodeKeys(const nlohmann::json& node, const std::string& path) {
    // A missing key passes here and in the checks below, as the format gives the node's keys
    // defaults.
    if (auto it = node.find("active"); it != node.end() && !it->is_boolean()) {
        return path + ": \"active\" must be true or false";
    }
    // The kind is tested first because get throws on a non-number. Reading as long long keeps
    // 4294967296 from being cut down to 0 and accepted. The 31 in the message is written by hand
    // and has to follow Layers::kCount.
    if (auto it = node.find("layer"); it != node.end() &&
                                      (!it->is_number_integer() || it->get<long long>() < 0 ||
                                       it->get<long long>() >= Layers::kCount)) {
        return path + ": \"layer\" must be a whole number from 0 to 31";
    }
    Vector3 v;
    // A bare number passes this loop for both keys because "scale" allows one; the check after it
    // refuses it for "position". The converted value in v is thrown away, as just the shape
    // matters here.
    for (const char* key : {"position", "scale"}) {
        if (auto it = node.find(key);
            it != node.end() && !it->is_number() && !TemplateContext::ToVector3(*it, v)) {
            return path + ": \"" + key + "\" must be a list of 2 or 3 numbers";
        }
    }
    if (auto it = node.find("position"); it != node.end() && it->is_number()) {
        return path + ": \"position\" must be a list of 2 or 3 numbers";
    }
    if (auto it = node.find("rotation");
        it != node.end() && !it->is_number() && !TemplateContext::ToVector3(*it, v)) {
        return path + ": \"rotation\" must be a number or a list of 3 numbers";
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            return path + ": \"components\" must be a list";
        }
        for (const auto& c : *it) {
            // The order matters: operator[] on a const object must not be used with a missing key,
            // so contains comes before it. The messages below can then read "type" as a string.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                return path + ": every component needs a \"type\" name";
            }
            if (auto f = c.find("fields"); f != c.end() && !f->is_object()) {
                return path + ": \"fields\" of " + c["type"].get<std::string>() + " must be an object";
            }
            if (auto e = c.find("enabled"); e != c.end() && !e->is_boolean()) {
                return path + ": \"enabled\" of " + c["type"].get<std::string>() + " must be true or false";
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && !it->is_array()) {
        return path + ": \"children\" must be a list";
    }
    return {};
}

// Checks the whole tree without recursion, so no file can exhaust the stack; a tree deeper than
// Template::kMaxDepth is refused, which also bounds every later walk of the built objects.
std::string CheckTree(const nlohmann::json& root) {
    struct Pending {
        const nlohmann::json* node;
        const std::string* parentPath;  // null for the root; points into `paths`
        int depth;
    };
    std::deque<std::string> paths;  // stable addresses while the walk grows it
    std::vector<Pending> stack{{&root, nullptr, 1}};
    while (!stack.empty()) {
        // Taken by value, because pop_back destroys the entry and the pushes below may move the
        // vector's storage.
        const Pending p = stack.back();
        stack.pop_back();
        const std::string where = p.parentPath != nullptr ? *p.parentPath : std::string();
        if (!p.node->is_object()) {
            return (where.empty() ? std::string("(root)") : where) + ": a node must be a JSON object";
        }
        std::string name = "GameObject";
        if (auto it = p.node->find("name"); it != p.node->end()) {
            if (!it->is_string()) {
                return (where.empty() ? std::string("(root)") : where) + ": \"name\" must be a string";
            }
            name = it->get<std::string>();
        }
        // Parent "UIMain/Content" and name "BG" give "UIMain/Content/BG". A node without a name
        // appears as "GameObject".
        std::string path = where.empty() ? name : where + "/" + name;
        if (auto error = CheckNodeKeys(*p.node, path); !error.empty()) {
            return error;
        }
        auto children = p.node->find("children");
        // CheckNodeKeys has already refused a "children" that is not a list, so it can be walked
        // as an array from here on.
        if (children == p.node->end() || children->empty()) {
            continue;
        }
        // The root has depth 1, so a node at depth 256 is accepted while it has no children; an
        // empty list there was let through just above.
        if (p.depth >= Template::kMaxDepth) {
            return path + ": nested deeper than " + std::to_string(Template::kMaxDepth) + " levels";
        }
        // The path is stored once per node with children, and its children share the pointer. The
        // move has to come after the last error text that uses path.
        paths.push_back(std::move(path));
        // Children in reverse, so the first is checked first (its error is the one reported).
        for (auto it = children->rbegin(); it != children->rend(); ++it) {
            stack.push_back({&*it, &paths.back(), p.depth + 1});
        }
    }
    return {};
}

// The array behind out must have room for maxCount floats. Entries past the list's length keep the
// caller's defaults: [1, 2] read with limits 2 and 3 into {0, 0, 0} gives {1, 2, 0}. A list that
// fails halfway leaves earlier entries written, which is why the callers pass a local array and
// copy it out on success.
bool Numbers(const nlohmann::json& v, size_t minCount, size_t maxCount, float* out) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

LoadResult<Template> Template::Parse(std::string_view json, std::string sourceName) {
    // With exceptions turned off by the last argument, bad text comes back as a discarded value,
    // which must be tested before the tree is used.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        return LoadResult<Template>::Failure(sourceName + ": not valid JSON");
    }
    return FromJson(std::move(root), std::move(sourceName));
}

LoadResult<Template> Template::FromJson(nlohmann::json root, std::string sourceName) {
    // The check works on root in place and keeps pointers into it, so it has to finish before root
    // is moved into the template.
    if (auto error = CheckTree(root); !error.empty()) {
        return LoadResult<Template>::Failure(sourceName + ": " + error);
    }
    auto tpl = std::make_shared<Template>();
    tpl->root_ = std::move(root);
    tpl->source_ = std::move(sourceName);
    return LoadResult<Template>(std::move(tpl));
}

// ---------------------------------------------------------------- TemplateContext

bool TemplateContext::ToVector2(const nlohmann::json& v, Vector2& out) {
    float f[2] = {0, 0};
    if (Numbers(v, 2, 2, f)) {
        out = {f[0], f[1]};
        return true;
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        out = {v["x"].get<float>(), v["y"].get<float>()};
        return true;
    }
    return false;
}

bool TemplateContext::ToVector3(const nlohmann::json& v, Vector3& out) {
    float f[3] = {0, 0, 0};
    if (Numbers(v, 2, 3, f)) {
        out = {f[0], f[1], f[2]};
        return true;
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        // A missing or non-numeric z counts as 0 here, whereas in the array form a non-number
        // refuses the whole value.
        float z = v.contains("z") && v["z"].is_number() ? v["z"].get<float>() : 0.0f;
        out = {v["x"].get<float>(), v["y"].get<float>(), z};
        return true;
    }
    return false;
}

bool TemplateContext::ToColor(const nlohmann::json& v, Color& out) {
    // Alpha starts at 1, so [1, 0, 0] becomes opaque red {1, 0, 0, 1}.
    float f[4] = {0, 0, 0, 1};
    if (Numbers(v, 3, 4, f)) {
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    // The object form needs the keys r, g and b to be present; one whose value is not a number
    // falls back to 0, and alpha to 1.
    if (v.is_object() && v.contains("r") && v.contains("g") && v.contains("b")) {
        auto num = [&](const char* k, float d) {
            return v.contains(k) && v[k].is_number() ? v[k].get<float>() : d;
        };
        out = {num("r", 0), num("g", 0), num("b", 0), num("a", 1)};
        return true;
    }
    return false;
}

GameObject* TemplateContext::FindObject(std::string_view path) const {
    if (root_ == nullptr) {
        return nullptr;
    }
    // Paths start below the root and leave out its name: in a template rooted at "UIMain", the
    // object "UIMain/Content" is found as "Content".
    if (path.empty() || path == ".") {
        return root_;
    }
    Transform* t = root_->transform()->Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
}

std::string TemplateContext::NodePath(const GameObject* go) {
    // Climbs to the topmost parent, collecting objects leaf first, then joins the names in
    // reverse. A null object gives an empty path.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = go; o != nullptr;) {
        chain.push_back(o);
        const Transform* parent = o->transform()->parent();
        o = parent != nullptr ? parent->gameObject() : nullptr;
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name();
    }
    return path;
}

std::string TemplateContext::Where() const {
    return holder_ != nullptr ? source_ + " at '" + NodePath(holder_) + "'" : source_;
}

GameObject* TemplateContext::ResolveObject(const nlohmann::json& ref) const {
    // JSON null is a deliberately empty reference, so it is not logged, unlike a malformed or
    // broken one.
    if (ref.is_null()) {
        return nullptr;
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
        Log::Error(Where() + ": a reference must look like {\"ref\": \"path\"}");
        return nullptr;
    }
    std::string path = ref["ref"].get<std::string>();
    GameObject* go = FindObject(path);
    if (go == nullptr) {
        Log::Error(Where() + ": reference to a missing object '" + path + "'");
    }
    return go;
}

void TemplateContext::MissingComponent(const nlohmann::json& ref) const {
    // Reads ref["ref"] unchecked, so call it just for a reference that ResolveObject has already
    // turned into an object.
    Log::Error(Where() + ": the object '" + ref["ref"].get<std::string>() +
               "' has no component of the type asked for");
}

bool TemplateContext::ContainsHolder(const GameObject* source, const char* key) const {
    // Starts at the holder itself and climbs. With the holder at "UIMain/List", the sources
    // "UIMain/List" and "UIMain" are refused, while "UIMain/List/Cell" passes because it lies
    // below. Outside a field read the holder is null and the answer is false.
    for (const GameObject* o = holder_; o != nullptr;) {
        if (o == source) {
            Log::Error(Where() + ": field \"" + key + "\" names an object to copy that holds this one ('" +
                       NodePath(source) + "'); refused");
            return true;
        }
        const Transform* parent = o->transform()->parent();
        o = parent != nullptr ? parent->gameObject() : nullptr;
    }
    return false;
}

const nlohmann::json* TemplateContext::Field(const nlohmann::json& fields, const char* key) const {
    // Fields that are not an object count as having no keys. The pointer returned below points
    // into fields and lasts as long as that JSON is unchanged.
    if (!fields.is_object()) {
        return nullptr;
    }
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

void TemplateContext::Bad(const char* key, const char* expected) const {
    Log::Error(Where() + ": field \"" + key + "\" must be " + expected);
}

// The body is in this source file, so the instantiations have to come from here; a new field kind
// needs its own Read overload below. A missing key returns false without a log, leaving the
// component's default in out. The converters write to out on success alone, so a refused value
// leaves it unchanged too.
template <class T, class Convert>
bool TemplateContext::ReadWith(const nlohmann::json& fields, const char* key, T& out, const char* expected,
                               Convert convert) const {
    const auto* v = Field(fields, key);
    if (v == nullptr) {
        return false;
    }
    if (!convert(*v, out)) {
        Bad(key, expected);
        return false;
    }
    return true;
}

namespace {
// Plain values: the JSON kind must match before nlohmann converts.
template <class T, bool (nlohmann::json::*IsKind)() const noexcept>
bool ToPlain(const nlohmann::json& v, T& out) {
    // Without this test get would throw on a string, or quietly turn 2.7 into 2 for an int field.
    if (!(v.*IsKind)()) {
        return false;
    }
    out = v.get<T>();
    return true;
}
}  // namespace

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, bool& out) const {
    return ReadWith(fields, key, out, "true or false", ToPlain<bool, &nlohmann::json::is_boolean>);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, int& out) const {
    // The parser's number kind decides: 3 passes, but 3.0 is stored as a floating-point value and
    // is refused.
    return ReadWith(fields, key, out, "a whole number", ToPlain<int, &nlohmann::json::is_number_integer>);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, float& out) const {
    // is_number covers integers as well, so both 3 and 3.0 are accepted.
    return ReadWith(fields, key, out, "a number", ToPlain<float, &nlohmann::json::is_number>);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, double& out) const {
    return ReadWith(fields, key, out, "a number", ToPlain<double, &nlohmann::json::is_number>);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, std::string& out) const {
    return ReadWith(fields, key, out, "a string", ToPlain<std::string, &nlohmann::json::is_string>);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, Vector2& out) const {
    return ReadWith(fields, key, out, "a list of 2 numbers", ToVector2);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, Vector3& out) const {
    return ReadWith(fields, key, out, "a list of 2 or 3 numbers", ToVector3);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, Color& out) const {
    return ReadWith(fields, key, out, "a colour [r, g, b, a]", ToColor);
}

bool TemplateContext::Read(const nlohmann::json& fields, const char* key, Ref<GameObject>& out) const {
    const auto* v = Field(fields, key);
    if (v == nullptr) {
        return false;
    }
    // Unlike the value readers, this overwrites out and returns true whenever the key is present,
    // even if the reference is null or broken and resolves to no object.
    out = Ref<GameObject>(ResolveObject(*v));
    return true;
}

}  // namespace engine
