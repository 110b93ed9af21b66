/*
 * Owns the game objects and drives them through frames: it builds, activates, updates and destroys
 * them, and runs their routines, timers and scene loads. Objects live in one owning list and
 * enabled components in a second; both are addressed by slot, so removal during a frame leaves a
 * null hole that Compact closes at the frame's end. User code is called in the middle of most
 * steps and may destroy or create objects, hence the Ref snapshots and the repeated checks after a
 * handler returns. RunFrame fixes the order: Starts, fixed steps, Update, routines, LateUpdate,
 * tweens, frame systems, then deferred destruction. A scene load asked for during a frame waits
 * until that frame is over.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Template.h"

namespace engine::detail {

namespace {
// Sums of frame steps (0.1 + 0.1 + ...) and waits given as floats (0.1f) must still meet at the
// frame they were meant to.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Built on the first call and shared by all later callers.
World& World::Get() {
    static World world;
    return world;
}

// Without a clock the time is the sum of the unscaled deltas passed to RunFrame, so it stands
// still between frames and realtime waits then depend on the frames alone.
double World::RealtimeNow() const {
    if (time.clock) {
        return time.clock() - time.clockStart;
    }
    return time.manualRealtime;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Transform* parent) {
    // The Transform goes in as components_[0], a place that ReplaceTransform and CloneNode rely
    // on. worldSlot_ is read before the push, so it equals the index the object is about to get.
    // Nothing is activated here: the caller has to reach RefreshActive, and during a scene load
    // building_ holds the object back until DoLoad releases it.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->worldSlot_ = objects.size();
    objects.push_back(std::move(owned));
    if (loading) {
        go->building_ = true;
        loadCreated.emplace_back(go);
    }
    Attach(go, parent);
    return go;
}

// Any object that is not in persistentRoots yields roots, a child object included, so the answer
// means something for root objects alone.
std::vector<GameObject*>& World::RootList(const GameObject* root) {
    if (std::find(persistentRoots.begin(), persistentRoots.end(), root) != persistentRoots.end()) {
        return persistentRoots;
    }
    return roots;
}

bool World::IsPersistentRoot(const GameObject* go) const {
    return std::find(persistentRoots.begin(), persistentRoots.end(), go) != persistentRoots.end();
}

// Puts the object into its new list but does not take it out of the old one, so it must have been
// detached first or it would be listed twice. A negative index or one past the end appends: with
// three siblings, index 1 makes it the second, index 3 or 7 the last. A null parent leads to the
// scene roots, not to the persistent ones.
void World::Attach(GameObject* go, Transform* parent, int siblingIndex) {
    SceneChanges::HierarchyChanged();
    Transform* t = go->transform_;
    if (parent == nullptr) {
        t->parent_ = nullptr;
        auto& list = roots;
        if (siblingIndex < 0 || siblingIndex > static_cast<int>(list.size())) {
            list.push_back(go);
        } else {
            list.insert(list.begin() + siblingIndex, go);
        }
        return;
    }
    t->parent_ = parent;
    auto& list = parent->children_;
    if (siblingIndex < 0 || siblingIndex > static_cast<int>(list.size())) {
        list.push_back(t);
    } else {
        list.insert(list.begin() + siblingIndex, t);
    }
}

// Leaves the object in no list at all, though `objects` still owns it. Until Attach gives it a
// place, UnloadScene would not find it.
void World::Detach(GameObject* go) {
    SceneChanges::HierarchyChanged();
    Transform* t = go->transform_;
    if (t->parent_ != nullptr) {
        auto& list = t->parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
        t->parent_ = nullptr;
        return;
    }
    for (auto* list : {&roots, &persistentRoots}) {
        list->erase(std::remove(list->begin(), list->end(), go), list->end());
    }
}

// Appends in pre-order, each parent ahead of its children. DestroyObjectNow depends on this when
// it walks the list backwards to free children first.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* child : go->transform_->children_) {
        CollectSubtree(child->gameObject_, out);
    }
}

// Brings activeInHierarchy_ in line with the flags for a whole subtree and sends the matching
// callbacks. The parent's own state has to be settled first, because one level up is as far as it
// looks: an object with activeSelf_ true under an inactive parent stays inactive.
void World::RefreshActive(GameObject* root) {
    // Children are read when their parent is visited, not up front, so objects made during an
    // ancestor's activation (a board building its cells in OnEnable) are activated in the same walk.
    if (root == nullptr || root->dying_) {
        return;
    }
    Transform* parent = root->transform_->parent_;
    bool want = root->activeSelf_ && !root->building_ &&
                (parent == nullptr || parent->gameObject_->activeInHierarchy_);
    if (want != root->activeInHierarchy_) {
        root->activeInHierarchy_ = want;
        SceneChanges::HierarchyChanged();
        // The callbacks may destroy this very object, so it is watched through a Ref and the walk
        // ends if it is gone or dying.
        Ref<GameObject> alive(root);
        if (want) {
            ActivateComponents(root);
        } else {
            DeactivateComponents(root);
        }
        if (!alive || root->dying_) {
            return;
        }
    }
    // Callbacks in one child may destroy or move its siblings, which would upset a loop over
    // children_ itself. The walk goes down even when this object did not change, since a child may
    // be new or just released from building.
    std::vector<Ref<GameObject>> children;
    children.reserve(root->transform_->children_.size());
    for (Transform* child : root->transform_->children_) {
        children.emplace_back(child->gameObject_);
    }
    for (auto& child : children) {
        RefreshActive(child.get());
    }
}

// A snapshot to loop over while callbacks add or remove components; a component that is freed
// meanwhile shows up as a null Ref.
std::vector<Ref<Component>> World::ComponentRefs(GameObject* go) {
    std::vector<Ref<Component>> refs;
    refs.reserve(go->components_.size());
    for (auto& c : go->components_) {
        refs.emplace_back(c.get());
    }
    return refs;
}

// Awake and OnEnable are paired per component, so the second component's Awake runs after the
// first one's OnEnable. A disabled component still gets its Awake, but no OnEnable. awoken_ is set
// before the call, so a nested activation cannot run Awake twice.
void World::ActivateComponents(GameObject* go) {
    for (auto& ref : ComponentRefs(go)) {
        Component* c = ref.get();
        if (c == nullptr || c->removed_ || !go->activeInHierarchy_) {
            continue;
        }
        if (!c->awoken_) {
            c->awoken_ = true;
            Safe("Awake", [c] { c->Awake(); });
        }
        // Fetched again because Awake may have destroyed the component, disabled it or switched
        // the object off. The null test comes first, as `go` may be gone along with its
        // components.
        c = ref.get();
        if (c != nullptr && !c->removed_ && go->activeInHierarchy_ && c->enabled_ && !c->enableDelivered_) {
            EnableComponent(c);
        }
    }
}

// Routines stop for disabled components too, because a routine outlives the disabling of its
// component and ends with the object's deactivation. activeInHierarchy_ is read again for each
// component: if an OnDisable handler switched the object back on, the remaining components keep
// their enabled state.
void World::DeactivateComponents(GameObject* go) {
    for (auto& ref : ComponentRefs(go)) {
        Component* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        StopRoutinesOf(c);
        if (c->enableDelivered_ && !go->activeInHierarchy_) {
            DisableComponent(c);
        }
    }
}

// Expects a component whose OnEnable is not outstanding; callers test enableDelivered_. The flag,
// the slot and the Start entry are set before OnEnable runs, so a handler that disables the
// component again finds consistent state to undo. Transforms get OnEnable but no slot and no
// Start, which keeps them out of the per-frame passes.
void World::EnableComponent(Component* c) {
    SceneChanges::HierarchyChanged();
    c->enableDelivered_ = true;
    if (c != c->gameObject_->transform_) {
        c->behaviourSlot_ = static_cast<int>(behaviours.size());
        behaviours.push_back(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts.emplace_back(c);
        }
    }
    Safe("OnEnable", [c] { c->OnEnable(); });
}

// The slot is set to null instead of being erased, so that a RunBehaviours pass in progress keeps
// its indices. An entry in pendingStarts stays behind; RunStarts drops it, or uses it if the
// component has been enabled again by then.
void World::DisableComponent(Component* c) {
    SceneChanges::HierarchyChanged();
    c->enableDelivered_ = false;
    if (c->behaviourSlot_ >= 0) {
        behaviours[static_cast<size_t>(c->behaviourSlot_)] = nullptr;
        ++behaviourHoles;
        c->behaviourSlot_ = -1;
    }
    Safe("OnDisable", [c] { c->OnDisable(); });
}

// On an inactive object the flag is just stored, and ActivateComponents reads it later. Routines
// are left running. When Awake disables its own component, OnEnable has not been delivered yet, so
// no OnDisable is sent and ActivateComponents then skips the OnEnable.
void World::SetComponentEnabled(Component* c, bool value) {
    if (c->enabled_ == value) {
        return;
    }
    c->enabled_ = value;
    SceneChanges::HierarchyChanged();
    GameObject* go = c->gameObject_;
    if (c->removed_ || go == nullptr || !go->activeInHierarchy_) {
        return;
    }
    if (value && !c->enableDelivered_) {
        EnableComponent(c);
    } else if (!value && c->enableDelivered_) {
        DisableComponent(c);
    }
}

// On an inactive object Awake is put off: awoken_ stays false and ActivateComponents makes the
// call when the object first becomes active.
void World::AddComponentTo(GameObject* go, Component* c) {
    SceneChanges::HierarchyChanged();
    if (!go->activeInHierarchy_) {
        return;
    }
    Ref<Component> ref(c);
    c->awoken_ = true;
    Safe("Awake", [c] { c->Awake(); });
    c = ref.get();
    if (c != nullptr && !c->removed_ && go->activeInHierarchy_ && c->enabled_ && !c->enableDelivered_) {
        EnableComponent(c);
    }
}

// Takes over pose, family links and delivery flags, then redirects the pointers others hold to the
// old transform: the children's parent_, the entry in the parent's child list and go->transform_.
// All of this must be done before the assignment to components_[0] frees the old one. std::replace
// keeps the sibling position.
void World::ReplaceTransform(GameObject* go, std::unique_ptr<Transform> t) {
    SceneChanges::HierarchyChanged();
    Transform* old = go->transform_;
    t->gameObject_ = go;
    t->localPosition_ = old->localPosition_;
    t->localScale_ = old->localScale_;
    t->localEuler_ = old->localEuler_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    for (Transform* child : t->children_) {
        child->parent_ = t.get();
    }
    if (t->parent_ != nullptr) {
        std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
    }
    t->awoken_ = old->awoken_;
    t->enableDelivered_ = old->enableDelivered_;
    go->transform_ = t.get();
    go->components_[0] = std::move(t);  // the old transform dies here; its Refs go empty
}

// UnloadScene goes through `roots` alone, so moving the root to the other list is what lets it
// survive a scene load. Given a child, it keeps the whole tree up to the root.
void World::MakePersistent(GameObject* go) {
    GameObject* root = go;
    while (root->transform_->parent_ != nullptr) {
        root = root->transform_->parent_->gameObject_;
    }
    if (root != go) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root '" + root->name_ + "'");
    }
    if (IsPersistentRoot(root)) {
        return;
    }
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    persistentRoots.push_back(root);
}

// ---------------------------------------------------------------- destruction

void World::RequestDestroy(Object* obj, float delay) {
    // Destruction waits for the end of a frame. The due time is on scaled time and a negative
    // delay counts as 0: a request at time 2.0 with delay 0.5 is carried out in the first frame
    // whose time reaches 2.5. The Ref lets the entry lapse if the object dies earlier.
    if (obj == nullptr) {
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        (void)t;
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    obj->destroyRequested_ = true;
    pendingDestroy.push_back({Ref<Object>(obj), time.time + std::max(0.0f, delay)});
}

// Works in phases over the whole subtree: mark, disable, OnDestroy, detach, invalidate, free. So
// each OnDestroy handler can still reach the other objects of the tree, as memory is released
// after the last of them has returned.
void World::DestroyObjectNow(GameObject* go) {
    SceneChanges::HierarchyEdit edit;
    if (go == nullptr || go->dying_) {
        return;
    }
    std::vector<GameObject*> list;
    CollectSubtree(go, list);
    // Marking the whole subtree first makes a nested DestroyObjectNow on any of these objects
    // return at once, and stops RefreshActive from activating them again.
    for (GameObject* o : list) {
        o->dying_ = true;
    }
    std::vector<Ref<GameObject>> refs(list.begin(), list.end());
    for (auto& ref : refs) {
        if (GameObject* o = ref.get(); o != nullptr && o->activeInHierarchy_) {
            o->activeInHierarchy_ = false;
            DeactivateComponents(o);
        }
    }
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (o == nullptr) {
            continue;
        }
        for (auto& cref : ComponentRefs(o)) {
            Component* c = cref.get();
            // A component that never woke up, because its object was never active, gets no
            // OnDestroy.
            if (c != nullptr && c->awoken_ && !c->removed_) {
                Safe("OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    Detach(go);
    list.clear();
    CollectSubtree(go, list);  // again: handlers may have added children
    // Flags, routines and slots are cleared for the whole tree before the first object is freed,
    // so no list still points at a component when its memory goes.
    for (GameObject* o : list) {
        for (auto& c : o->components_) {
            c->removed_ = true;
            StopRoutinesOf(c.get());
            if (c->behaviourSlot_ >= 0) {
                behaviours[static_cast<size_t>(c->behaviourSlot_)] = nullptr;
                ++behaviourHoles;
                c->behaviourSlot_ = -1;
            }
            c->life_->alive = false;
        }
        o->life_->alive = false;
    }
    // The pre-order list is walked backwards, so children are freed before their parents.
    // Resetting the slot and not erasing it keeps the worldSlot_ of all other objects valid.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        size_t slot = (*it)->worldSlot_;
        if (slot < objects.size() && objects[slot].get() == *it) {
            objects[slot].reset();
            ++objectHoles;
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    SceneChanges::HierarchyEdit edit;
    if (c == nullptr || c->removed_) {
        return;
    }
    GameObject* go = c->gameObject_;
    if (c == go->transform_) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    // OnDisable and OnDestroy may themselves destroy this component or its object. The Ref is
    // tested before `c` is touched again, and `go` is used after the last test alone.
    Ref<Component> ref(c);
    if (c->enableDelivered_) {
        DisableComponent(c);
    }
    if (ref && c->awoken_ && !c->removed_) {
        Safe("OnDestroy", [c] { c->OnDestroy(); });
    }
    if (!ref || c->removed_) {
        return;
    }
    c->removed_ = true;
    StopRoutinesOf(c);
    if (c->behaviourSlot_ >= 0) {
        behaviours[static_cast<size_t>(c->behaviourSlot_)] = nullptr;
        ++behaviourHoles;
        c->behaviourSlot_ = -1;
    }
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        comps.erase(it);
    }
}

// Takes the list apart and stores the part not yet due before any handler runs, so new requests
// land in pendingDestroy and are looked at in the next pass. Time stands still meanwhile, so a
// request with delay 0 is due at once. After 100 passes whatever is left waits for the next frame,
// which bounds handlers that keep creating and destroying.
void World::RunDeferredDestruction() {
    // Handlers may request more destruction; those due now go in the same pass.
    for (int guard = 0; guard < 100 && !pendingDestroy.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy) {
            if (!p.target) {
                continue;
            }
            (p.due <= time.time + kTimeEpsilon ? due : later).push_back(std::move(p));
        }
        pendingDestroy = std::move(later);
        if (due.empty()) {
            break;
        }
        for (auto& p : due) {
            Object* obj = p.target.get();
            if (obj == nullptr) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                DestroyObjectNow(go);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                DestroyComponentNow(c);
            }
        }
    }
}

// Closes the holes while keeping the order, and rewrites the stored slots to match: from [A, null,
// C], C moves to slot 1 and the size becomes 2. Because indices change, it must not run inside a
// pass over behaviours; RunFrame calls it after the last one.
void World::Compact() {
    if (objectHoles > 0) {
        size_t w = 0;
        for (size_t r = 0; r < objects.size(); ++r) {
            if (objects[r]) {
                objects[r]->worldSlot_ = w;
                if (w != r) {
                    objects[w] = std::move(objects[r]);
                }
                ++w;
            }
        }
        objects.resize(w);
        objectHoles = 0;
    }
    if (behaviourHoles > 0) {
        size_t w = 0;
        for (size_t r = 0; r < behaviours.size(); ++r) {
            if (Component* c = behaviours[r]) {
                c->behaviourSlot_ = static_cast<int>(w);
                behaviours[w++] = c;
            }
        }
        behaviours.resize(w);
        behaviourHoles = 0;
    }
}

// ---------------------------------------------------------------- templates and clones

GameObject* World::BuildNode(const nlohmann::json& node, Transform* parent, TemplateContext& ctx,
                             std::vector<std::pair<Component*, const nlohmann::json*>>& fields,
                             std::vector<std::string>& types) {
    // Creates one node without its children and does not read component fields: it records
    // pointers to them in `fields`, with the type name at the same index in `types`. Those
    // pointers lead into the template's JSON, which must therefore outlive the reading in
    // Instantiate.
    std::string name = node.contains("name") ? node["name"].get<std::string>() : std::string("GameObject");
    GameObject* go = NewObject(std::move(name), nullptr);
    // Set outside scene loads as well, so that RefreshActive cannot wake a half-built node.
    // FinishBuild or DoLoad clears it.
    go->building_ = true;
    if (parent != nullptr) {
        Detach(go);
        Attach(go, parent);
    }
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) {
        go->activeSelf_ = it->get<bool>();
    }
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) {
        go->layer_ = it->get<int>();
    }
    Transform* t = go->transform_;
    Vector3 v;
    if (auto it = node.find("position"); it != node.end() && TemplateContext::ToVector3(*it, v)) {
        t->localPosition_ = v;
    }
    // A bare number turns around z: 90 gives (0, 0, 90).
    if (auto it = node.find("rotation"); it != node.end()) {
        if (it->is_number()) {
            t->localEuler_ = {0, 0, it->get<float>()};
        } else if (TemplateContext::ToVector3(*it, v)) {
            t->localEuler_ = v;
        }
    }
    if (auto it = node.find("scale"); it != node.end()) {
        if (it->is_number()) {
            float s = it->get<float>();
            t->localScale_ = {s, s, s};
        } else if (TemplateContext::ToVector3(*it, v)) {
            // A scale with two entries gets z = 1, so [2, 3] becomes (2, 3, 1); a bare 2 becomes
            // (2, 2, 2).
            if (it->is_array() && it->size() == 2) {
                v.z = 1.0f;
            }
            t->localScale_ = v;
        }
    }
    bool hasTransform = false;  // a second one would free the first while `fields` holds it
    if (auto it = node.find("components"); it != node.end()) {
        for (const auto& entry : *it) {
            const std::string type = entry["type"].get<std::string>();
            // Static because its address is stored in `fields` and read after this function has
            // returned.
            static const nlohmann::json kNoFields = nlohmann::json::object();
            const nlohmann::json* f = &kNoFields;
            if (auto fi = entry.find("fields"); fi != entry.end() && fi->is_object()) {
                f = &*fi;
            }
            Component* c = nullptr;
            std::unique_ptr<Component> made;
            if (type != "Transform") {
                made = ComponentRegistry::Create(type);
                if (!made) {
                    Log::Error(ctx.sourceName() + " at '" + TemplateContext::NodePath(go) +
                               "': unknown component type '" + type + "'; skipped");
                    continue;
                }
            }
            // The plain type name configures the transform the node already has, so nothing is
            // created for it; a type derived from Transform counts as the node's transform as
            // well. A second one throws and refuses the whole template, whereas an unknown type is
            // logged and skipped.
            if (type == "Transform" || dynamic_cast<Transform*>(made.get()) != nullptr) {
                if (hasTransform) {
                    throw std::runtime_error("'" + TemplateContext::NodePath(go) + "' lists a second transform (" +
                                             type + "); a node has one");
                }
                hasTransform = true;
            }
            c = made ? go->AddComponent(std::move(made)) : go->transform_;
            // Written directly, without SetComponentEnabled: the node is still being built, and
            // activation reads the flag later.
            if (auto ei = entry.find("enabled"); ei != entry.end() && ei->is_boolean()) {
                c->enabled_ = ei->get<bool>();
            }
            fields.emplace_back(c, f);
            types.push_back(type);
        }
    }
    return go;
}

GameObject* World::BuildTree(const nlohmann::json& rootNode, TemplateContext& ctx,
                             std::vector<std::pair<Component*, const nlohmann::json*>>& fields,
                             std::vector<std::string>& types, Ref<GameObject>& root) {
    // An explicit stack instead of recursion: a deep file cannot exhaust the stack. Nodes are
    // made in the order a recursive walk would make them (parent, then children in order).
    struct Pending {
        const nlohmann::json* node;
        Ref<GameObject> parent;
        int depth;
    };
    std::vector<Pending> stack{{&rootNode, Ref<GameObject>(), 1}};
    while (!stack.empty()) {
        Pending p = std::move(stack.back());
        stack.pop_back();
        if (p.depth > Template::kMaxDepth) {
            throw std::runtime_error("'" + TemplateContext::NodePath(p.parent.get()) + "' is nested deeper than " +
                                     std::to_string(Template::kMaxDepth) + " levels");
        }
        Transform* parent = p.parent ? p.parent->transform_ : nullptr;
        GameObject* go = BuildNode(*p.node, parent, ctx, fields, types);
        // Handed out as soon as the first node exists, so that Instantiate can destroy the partial
        // tree when a later node throws.
        if (!root) {
            root = Ref<GameObject>(go);
        }
        if (auto it = p.node->find("children"); it != p.node->end()) {
            // Pushed in reverse because the stack returns the last entry first: children a, b, c
            // go in as c, b, a; a comes out first and its own children are handled before b.
            for (auto child = it->rbegin(); child != it->rend(); ++child) {
                stack.push_back({&*child, Ref<GameObject>(go), p.depth + 1});
            }
        }
    }
    return root.get();
}

void World::FinishBuild(GameObject* root) {
    if (loading) {
        return;  // the scene load activates everything once its builder is done
    }
    std::vector<GameObject*> list;
    CollectSubtree(root, list);
    // The flag must be gone from the whole tree before the walk starts, otherwise RefreshActive
    // would pass over descendants that still count as under construction.
    for (GameObject* o : list) {
        o->building_ = false;
    }
    RefreshActive(root);
}

// Builds all nodes first, then reads fields, then attaches and activates. Fields can therefore
// refer to any node of the tree, and Awake sees them filled in. Returns null when the structure
// cannot be built.
GameObject* World::Instantiate(const Template& tpl, Transform* parent) {
    TemplateContext ctx;
    ctx.source_ = tpl.sourceName();
    std::vector<std::pair<Component*, const nlohmann::json*>> fields;
    std::vector<std::string> types;
    Ref<GameObject> built;
    GameObject* root = nullptr;
    try {
        root = BuildTree(tpl.root(), ctx, fields, types, built);
    } catch (const std::exception& e) {
        Log::Error(ctx.sourceName() + ": cannot build the template: " + e.what());
        if (built) {
            DestroyObjectNow(built.get());  // nothing of a refused template stays in the scene
        }
        return nullptr;
    }
    // The root is detached while it is built; it gets its place once its fields are read.
    Detach(root);
    ctx.root_ = root;
    // `fields` and `types` run in parallel. A component whose fields fail to read is logged and
    // kept with what it has; the others are still read.
    for (size_t i = 0; i < fields.size(); ++i) {
        Component* c = fields[i].first;
        ctx.holder_ = c->gameObject_;
        try {
            ComponentRegistry::Read(types[i], *c, *fields[i].second, ctx);
        } catch (const std::exception& e) {
            Log::Error(ctx.sourceName() + " at '" + TemplateContext::NodePath(c->gameObject_) + "': fields of '" +
                       types[i] + "' could not be read: " + e.what());
        }
    }
    ctx.holder_ = nullptr;
    Attach(root, parent);
    FinishBuild(root);
    return root;
}

// Copies one node and then its children, noting each old/new pair in `map` and the copied
// components in `made`. References inside the copies are not corrected here, as their targets may
// not have been copied yet.
GameObject* World::CloneNode(const GameObject* src, Transform* parent, CloneMap& map,
                             std::vector<Component*>& made) {
    GameObject* go = NewObject(src->name_, nullptr);
    go->building_ = true;
    Detach(go);
    if (parent != nullptr) {
        Attach(go, parent);
    }
    go->activeSelf_ = src->activeSelf_;
    go->layer_ = src->layer_;
    const Transform* st = src->transform_;
    // A derived transform is copied through its own clone_ function and swapped in for the plain
    // one NewObject made. This comes before map.Add and before any child is attached, so both see
    // the final transform. Passing clone_ on lets the copy be cloned in turn.
    if (typeid(*st) != typeid(Transform) && st->clone_ != nullptr) {
        auto copy = st->clone_(*st);
        copy->clone_ = st->clone_;
        ReplaceTransform(go, std::unique_ptr<Transform>(static_cast<Transform*>(copy.release())));
        made.push_back(go->transform_);
    }
    go->transform_->localPosition_ = st->localPosition_;
    go->transform_->localScale_ = st->localScale_;
    go->transform_->localEuler_ = st->localEuler_;
    map.Add(src, go);
    map.Add(st, go->transform_);
    // Starts at 1 because index 0 holds the transform, which is handled above.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* sc = src->components_[i].get();
        if (sc->removed_) {
            continue;
        }
        if (sc->clone_ == nullptr) {
            Log::Error("Instantiate: a component of '" + src->name_ + "' (" + typeid(*sc).name() +
                       ") cannot be copied; skipped");
            continue;
        }
        auto copy = sc->clone_(*sc);
        copy->clone_ = sc->clone_;
        Component* c = go->AddComponent(std::move(copy));
        map.Add(sc, c);
        made.push_back(c);
    }
    for (Transform* child : st->children_) {
        CloneNode(child->gameObject_, go->transform_, map, made);
    }
    return go;
}

GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (original == nullptr || !original->life_->alive) {
        Log::Error("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    CloneMap map;
    std::vector<Component*> made;
    GameObject* root = CloneNode(original, nullptr, map, made);
    Detach(root);
    // Runs once the map is complete, so a reference from the first node to the last one can be
    // resolved. It also precedes activation, so Awake finds the corrected references.
    for (Component* c : made) {
        Safe("RemapReferences", [&] { c->RemapReferences(map); });
    }
    Attach(root, parent);
    if (worldPositionStays && parent != nullptr) {
        Transform* t = root->transform_;
        const Transform* ot = original->transform_;
        t->SetPosition(ot->position());
        t->SetEulerAngles(ot->eulerAngles());
        Vector3 ps = parent->lossyScale();
        Vector3 ws = ot->lossyScale();
        // Solves world scale = parent scale * local scale for the local part: a world scale of 2
        // under a parent scaled by 4 gives 0.5. On an axis where the parent's scale is 0 the world
        // value is used as it is, to avoid dividing by zero.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        t->localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    FinishBuild(root);
    return root;
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string name, std::function<void()> build) {
    // Inside a frame the load is just noted, because it would free objects that the running passes
    // still use. A second call in the same frame replaces the first.
    if (inFrame) {
        pendingLoad = std::make_unique<PendingLoad>(PendingLoad{std::move(name), std::move(build)});
        return;
    }
    DoLoad(std::move(name), build);
}

void World::UnloadScene() {
    // Goes through Refs because a handler in one root may destroy another; DestroyObjectNow
    // ignores null. Persistent roots are not in this list.
    std::vector<Ref<GameObject>> list(roots.begin(), roots.end());
    for (auto& r : list) {
        DestroyObjectNow(r.get());
    }
    Compact();
}

// While `loading` is set, new objects are recorded and held back, so the builder can finish the
// scene before any Awake runs. The flag is cleared before activation, so objects created by an
// Awake are not held back.
void World::DoLoad(std::string name, const std::function<void()>& build) {
    UnloadScene();
    sceneName = std::move(name);
    loading = true;
    loadCreated.clear();
    if (build) {
        Safe("Scene build", build);
    }
    loading = false;
    auto created = std::move(loadCreated);
    loadCreated.clear();
    // Two loops on purpose: RefreshActive on a parent walks into its children, so building_ has to
    // be cleared everywhere before the first activation. Objects then wake in the order of
    // creation unless a parent's walk reached them earlier.
    for (auto& r : created) {
        if (GameObject* go = r.get()) {
            go->building_ = false;
        }
    }
    for (auto& r : created) {
        if (GameObject* go = r.get()) {
            RefreshActive(go);
        }
    }
    // A copy, so a hook may add or remove hooks while they run. At this point Awake and OnEnable
    // have been delivered, while the Start calls wait for the next frame's RunStarts.
    auto hooks = loadedHooks;
    for (auto& [id, hook] : hooks) {
        (void)id;
        Safe("Scene loaded hook", hook);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine, bool logIfInactive) {
    return RoutineHandle(StartRoutineState(owner, std::move(routine), logIfInactive));
}

// Runs the routine up to its first suspension before returning, so the returned state may already
// be finished. It is listed in `routines` before that, so that StopRoutinesOf finds it if the
// routine deactivates its own owner. Returns null for an empty routine or an inactive owner.
std::shared_ptr<RoutineState> World::StartRoutineState(Component* owner, Routine routine,
                                                       bool logIfInactive) {
    if (!routine.valid()) {
        return nullptr;
    }
    if (owner == nullptr || owner->removed_ || owner->gameObject_ == nullptr ||
        !owner->gameObject_->activeInHierarchy_) {
        if (logIfInactive) {
            Log::Error("Routine couldn't be started because the game object '" +
                       (owner && owner->gameObject_ ? owner->gameObject_->name_ : std::string("?")) +
                       "' is inactive");
        }
        return nullptr;  // `routine` destroys its frame
    }
    auto st = std::make_shared<RoutineState>();
    st->self = st;
    st->handle = routine.release();
    st->handle.promise().state = st.get();
    st->owner = Ref<Component>(owner);
    st->ownerRaw = owner;
    routines.push_back(st);
    ResumeRoutine(st);
    return st;
}

// Records the moment that RoutineReady counts from. waitStart has to come from the same clock that
// the wait is later compared with: realtime for WaitForSecondsRealtime, scaled time for the rest.
void World::MarkSuspended(RoutineState* st) {
    st->suspendFrame = time.frameCount;
    st->suspendedInEndOfFrame = inEndOfFrame;
    st->waitStart =
        std::holds_alternative<WaitForSecondsRealtime>(st->handle.promise().wait) ? RealtimeNow() : time.time;
}

// `running` guards against re-entry while the routine's own code is on the stack. A stop that
// arrives in that time sets stopRequested, and the end of this function carries it out. The
// owner's object must be active; whether the component is enabled plays no part.
void World::ResumeRoutine(const std::shared_ptr<RoutineState>& st) {
    if (st->finished || st->running) {
        return;
    }
    Component* owner = st->owner.get();
    if (owner == nullptr || owner->removed_ || !owner->gameObject_->activeInHierarchy_) {
        FinishRoutine(st, false);
        return;
    }
    st->running = true;
    try {
        st->handle.resume();
    } catch (...) {
        st->handle.promise().error = std::current_exception();
    }
    st->running = false;
    auto& promise = st->handle.promise();
    if (promise.error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Component* now = st->owner.get();  // the routine may have destroyed its owner
        Log::Exception("Routine on '" + (now != nullptr ? now->name() : std::string("?")) + "': " + what);
        FinishRoutine(st, false);
    } else if (st->handle.done()) {
        FinishRoutine(st, true);
    } else if (st->stopRequested) {
        FinishRoutine(st, false);
    }
}

// Ends a routine once, whether it completed, failed or was stopped. A coroutine frame may be
// destroyed only while suspended, so a running one is just marked. `finished` is set before the
// frame is destroyed, because destructors of its locals may call back into here.
void World::FinishRoutine(const std::shared_ptr<RoutineState>& st, bool resumeWaiters) {
    if (st->finished) {
        return;
    }
    if (st->running) {
        st->stopRequested = true;  // ends when it next suspends
        return;
    }
    st->finished = true;
    if (auto h = std::exchange(st->handle, {})) {
        h.destroy();
    }
    if (auto child = st->child.lock()) {
        StopRoutine(child);
    }
    // Waiters go on immediately after a normal completion. After a stop or an error they continue
    // through RoutineReady, which sees the other routine as finished.
    auto waiters = std::move(st->waiters);
    if (!resumeWaiters) {
        return;  // they notice at the next resume phase
    }
    for (auto& w : waiters) {
        if (auto ws = w.lock(); ws && !ws->finished && !ws->running) {
            ResumeRoutine(ws);
        }
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& st) {
    if (st) {
        FinishRoutine(st, false);
    }
}

void World::StopRoutinesOf(const Component* owner) {
    // Loops by index and holds a copy of the pointer, since ending a routine can run code that
    // starts new ones and moves the vector's storage.
    for (size_t i = 0; i < routines.size(); ++i) {
        auto st = routines[i];
        if (st->ownerRaw == owner && !st->finished) {
            StopRoutine(st);
        }
    }
}

bool World::RoutineReady(RoutineState& st, bool endOfFrame) {
    const Wait& wait = st.handle.promise().wait;
    if (std::holds_alternative<WaitForEndOfFrame>(wait)) {
        // A routine that suspends during Update of frame 10 continues at the end of frame 10. If
        // it waits again there, suspendedInEndOfFrame holds it until the end of frame 11.
        return endOfFrame && !(st.suspendFrame == time.frameCount && st.suspendedInEndOfFrame);
    }
    if (endOfFrame) {
        return false;
    }
    bool laterFrame = time.frameCount > st.suspendFrame;
    return std::visit(
        [&](const auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitFrames>) {
                // Suspended in frame 10, a count of 3 is ready in frame 13; a count of 0 or less
                // acts as 1.
                return time.frameCount >= st.suspendFrame + std::max(1, w.count);
            } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
                // laterFrame makes even a wait of 0 seconds last until the next frame. With
                // waitStart 1.0 and 0.5 seconds, it is ready in the first later frame whose time
                // reaches 1.5.
                return laterFrame && time.time + kTimeEpsilon >= st.waitStart + w.seconds;
            } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                return laterFrame && RealtimeNow() + kTimeEpsilon >= st.waitStart + w.seconds;
            } else if constexpr (std::is_same_v<W, WaitUntil>) {
                // An empty condition does not block: for both WaitUntil and WaitWhile the routine
                // goes on in the next frame.
                return laterFrame && (!w.condition || w.condition());
            } else if constexpr (std::is_same_v<W, WaitWhile>) {
                return laterFrame && (!w.condition || !w.condition());
            } else if constexpr (std::is_same_v<W, WaitOnRoutine>) {
                auto other = w.other.lock();
                // No later frame is required here, and a routine whose state no longer exists
                // counts as finished.
                return !other || other->finished;
            } else {
                return laterFrame;  // NextFrame, WaitNone
            }
        },
        wait);
}

// The count is taken up front, so routines started during this pass, which have already run to
// their first suspension, are not looked at again in it. Finished ones are erased after the loop,
// which keeps the indices steady while it runs.
void World::ResumeRoutines(bool endOfFrame) {
    inEndOfFrame = endOfFrame;
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        auto st = routines[i];
        if (st->finished || st->running) {
            continue;
        }
        bool ready = false;
        try {
            ready = RoutineReady(*st, endOfFrame);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Routine wait condition: ") + e.what());
            FinishRoutine(st, false);
            continue;
        }
        if (ready) {
            ResumeRoutine(st);
        }
    }
    routines.erase(
        std::remove_if(routines.begin(), routines.end(), [](const auto& s) { return s->finished; }),
        routines.end());
    inEndOfFrame = false;
}

// ---------------------------------------------------------------- frames

void World::RunStarts() {
    while (!pendingStarts.empty()) {
        auto pending = std::move(pendingStarts);
        pendingStarts.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (c == nullptr) {
                continue;
            }
            // Cleared before the checks, so a component that is skipped here because it is
            // disabled can be queued again by EnableComponent.
            c->startQueued_ = false;
            if (c->started_ || c->removed_ || !c->enableDelivered_) {
                continue;  // a component disabled before its Start is queued again when enabled
            }
            c->started_ = true;
            Safe("Start", [c] { c->Start(); });
        }
        // Components enabled by these Start calls start in this same pass, so a freshly loaded
        // scene has started completely before its first per-frame step.
    }
}

// Components enabled during the pass are left out by the fixed count, and those disabled during it
// read as null. The started_ test holds back components whose Start is still due, so an object
// created in Update gets its first Update in the next frame.
void World::RunBehaviours(void (Component::*moment)(), const char* what) {
    const size_t n = behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours[i];
        if (c != nullptr && c->started_) {
            Safe(what, [c, moment] { (c->*moment)(); });
        }
    }
}

int World::AddSystem(FramePoint point, std::function<void()> fn, int order) {
    int id = nextSystemId++;
    System s{id, point, order, std::move(fn)};
    // upper_bound places a new system behind those with the same point and order, so equals run in
    // the order they were added: with orders 0 and 10 present, another 0 goes between them.
    auto pos = std::upper_bound(systems.begin(), systems.end(), s, [](const System& a, const System& b) {
        return a.point != b.point ? a.point < b.point : a.order < b.order;
    });
    systems.insert(pos, std::move(s));
    return id;
}

// Empties the function and leaves the entry, as RunSystems may be going through the list. The
// entry is erased at the end of a RunSystems pass.
void World::RemoveSystem(int id) {
    for (auto& s : systems) {
        if (s.id == id) {
            s.fn = nullptr;
            systemsDirty = true;
        }
    }
}

void World::RunSystems(FramePoint point) {
    // Systems added while running are placed in `systems` but this pass only visits the ids that
    // existed when it began.
    std::vector<int> ids;
    for (const auto& s : systems) {
        if (s.point == point && s.fn) {
            ids.push_back(s.id);
        }
    }
    // Each id is looked up again, so a system removed by an earlier one in this pass does not run.
    // The function is copied because a call may add systems and move the storage under it.
    for (int id : ids) {
        std::function<void()> fn;
        for (const auto& s : systems) {
            if (s.id == id) {
                fn = s.fn;
                break;
            }
        }
        if (fn) {
            Safe("Frame system", fn);
        }
    }
    if (systemsDirty) {
        systems.erase(std::remove_if(systems.begin(), systems.end(), [](const System& s) { return !s.fn; }),
                      systems.end());
        systemsDirty = false;
    }
}

void World::RunFrame(double unscaledDelta) {
    if (inFrame) {
        Log::Error("FrameLoop: a frame was started from inside a frame; ignored");
        return;
    }
    // Written as a negated comparison so that NaN becomes 0 along with negative values.
    if (!(unscaledDelta > 0.0)) {
        unscaledDelta = 0.0;
    }
    inFrame = true;
    TimeState& ts = time;
    ++ts.frameCount;
    ts.unscaledDelta = unscaledDelta;
    // Scaled and unscaled time advance side by side: with timeScale 0.5, a step of 0.02 adds 0.01
    // to time and 0.02 to unscaledTime. At timeScale 0 scaled waits stand still while realtime
    // waits go on.
    ts.delta = unscaledDelta * ts.timeScale;
    ts.unscaledTime += ts.unscaledDelta;
    ts.time += ts.delta;
    if (!ts.clock) {
        ts.manualRealtime += unscaledDelta;
    }

    Log::DeliverPending();
    RunSystems(FramePoint::EarlyUpdate);
    RunStarts();
    DeliverAppEvents();

    // Leftover time carries over to the next frame. With a fixedDelta of 0.02, a delta of 0.05
    // gives two steps and leaves 0.01; a short frame may give none. A fixedDelta of 0 skips the
    // loop, which could not end otherwise.
    ts.fixedAccumulator += ts.delta;
    while (ts.fixedDelta > 0.0f && ts.fixedAccumulator + kTimeEpsilon >= ts.fixedDelta) {
        ts.fixedAccumulator -= ts.fixedDelta;
        ts.fixedTime += ts.fixedDelta;
        ts.inFixed = true;
        RunBehaviours(&Component::FixedUpdate, "FixedUpdate");
        ts.inFixed = false;
    }
    // A second round, so components created in EarlyUpdate's Starts or in the fixed steps have
    // started before Update.
    RunStarts();
    DeliverAppEvents();

    RunBehaviours(&Component::Update, "Update");
    ResumeRoutines(false);
    RunBehaviours(&Component::LateUpdate, "LateUpdate");
    Safe("Tweens", [] { UpdateTweens(); });
    RunSystems(FramePoint::PostLateUpdate);
    RunSystems(FramePoint::Render);
    ResumeRoutines(true);
    RunSystems(FramePoint::EndOfFrame);
    // Comes after rendering and the end-of-frame routines, so an object destroyed in Update
    // remains until here. Compact follows to close the holes this leaves.
    RunDeferredDestruction();
    Compact();
    inFrame = false;

    // The scene is exchanged once inFrame is false and no pass is using the lists.
    if (pendingLoad) {
        auto load = std::move(pendingLoad);
        DoLoad(std::move(load->name), load->build);
    }
}

// Uses the same conditions as RunStarts, so an entry that would be dropped there, such as a
// component disabled since, does not hold back focus and pause events.
bool World::StartsPending() const {
    for (const Ref<Component>& ref : pendingStarts) {
        const Component* c = ref.get();
        if (c != nullptr && !c->started_ && !c->removed_ && c->enableDelivered_) {
            return true;
        }
    }
    return false;
}

// `focused` changes at once, even when the callbacks have to wait; DeliverPause treats `paused`
// the same way.
void World::DeliverFocus(bool focus) {
    focused = focus;
    pendingAppEvents.push_back({AppEvent::Focus, focus});
    DeliverAppEvents();
}

void World::DeliverPause(bool isPaused) {
    paused = isPaused;
    pendingAppEvents.push_back({AppEvent::Pause, isPaused});
    DeliverAppEvents();
}

void World::DeliverAppEvents() {
    // Focus and pause come after Start: while components wait for theirs (a scene just loaded,
    // the input step of its first frame) the events wait too, and go out right after the Starts.
    if (pendingAppEvents.empty() || StartsPending()) {
        return;
    }
    // Moved out first, so an event raised by a handler goes into a fresh queue and is not added to
    // the one being read.
    auto events = std::move(pendingAppEvents);
    pendingAppEvents.clear();
    for (const AppEvent& e : events) {
        std::vector<Ref<Component>> list(behaviours.begin(), behaviours.end());
        for (auto& r : list) {
            Component* c = r.get();
            if (c == nullptr || !c->enableDelivered_ || !c->started_) {
                continue;
            }
            if (e.kind == AppEvent::Focus) {
                Safe("OnApplicationFocus", [c, &e] { c->OnApplicationFocus(e.value); });
            } else {
                Safe("OnApplicationPause", [c, &e] { c->OnApplicationPause(e.value); });
            }
        }
    }
}

// Goes out once until Reset. Unlike focus and pause it does not wait for Start, so enabled
// components that have not started receive it too.
void World::DeliverQuit() {
    if (quitDelivered) {
        return;
    }
    quitDelivered = true;
    std::vector<Ref<Component>> list(behaviours.begin(), behaviours.end());
    for (auto& r : list) {
        if (Component* c = r.get(); c != nullptr && c->enableDelivered_) {
            Safe("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
}

void World::Reset() {
    bool wasInFrame = inFrame;
    inFrame = false;
    pendingLoad.reset();
    pendingDestroy.clear();
    // Objects are destroyed while the other lists still exist, because DestroyObjectNow calls
    // handlers, stops routines and writes to `behaviours`. The lists are cleared afterwards, which
    // also discards what those handlers queued.
    std::vector<Ref<GameObject>> all;
    for (auto* list : {&roots, &persistentRoots}) {
        all.insert(all.end(), list->begin(), list->end());
    }
    for (auto& r : all) {
        DestroyObjectNow(r.get());
    }
    // Detached leftovers (a template whose build failed half-way).
    for (auto& o : objects) {
        if (o && !o->dying_) {
            DestroyObjectNow(o.get());
        }
    }
    Compact();
    for (auto& st : std::vector<std::shared_ptr<RoutineState>>(routines)) {
        st->running = false;
        FinishRoutine(st, false);
    }
    routines.clear();
    ResetTweens();
    objects.clear();
    roots.clear();
    persistentRoots.clear();
    behaviours.clear();
    behaviourHoles = 0;
    objectHoles = 0;
    pendingStarts.clear();
    pendingAppEvents.clear();
    // nextSystemId is not set back, so an id kept from before the reset cannot remove a system
    // added later.
    systems.clear();
    systemsDirty = false;
    loadedHooks.clear();
    loadCreated.clear();
    loading = false;
    time = TimeState{};
    sceneName.clear();
    focused = true;
    paused = false;
    quitRequested = false;
    quitDelivered = false;
    inEndOfFrame = false;
    (void)wasInFrame;
}

}  // namespace engine::detail
