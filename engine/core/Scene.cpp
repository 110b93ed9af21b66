/*
 * Forwards scene calls to the shared detail::World, which holds the objects, both root lists, the
 * scene name and the loaded hooks; nothing is stored here. LoadTemplates reads its templates first
 * and then goes through Load with a callback that instantiates them. The searches return raw
 * pointers to objects the World owns, so a result says nothing about how long the object will
 * live.
 */
#include "engine/core/Scene.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

const std::string& Scene::name() {
    return detail::World::Get().sceneName;
}

void Scene::Load(std::string name, std::function<void()> build) {
    detail::World::Get().LoadScene(std::move(name), std::move(build));
}

bool Scene::LoadTemplates(std::string name, const std::vector<std::string>& templatePaths) {
    // Templates are loaded before the old scene goes, so a bad path is known at once.
    std::vector<std::shared_ptr<const Template>> templates;
    bool ok = true;
    for (const auto& path : templatePaths) {
        auto tpl = Resources::Load<Template>(path);
        if (tpl) {
            templates.push_back(tpl.shared());
        } else {
            ok = false;
        }
    }
    // The lambda holds its own shared pointers, since a load requested during a frame builds after
    // this call has returned. The result therefore reports template loading, not instantiation.
    Load(std::move(name), [templates] {
        for (const auto& tpl : templates) {
            Object::Instantiate(*tpl);
        }
    });
    return ok;
}

void Scene::Unload() {
    detail::World::Get().UnloadScene();
}

int Scene::AddLoadedHook(std::function<void()> hook) {
    auto& world = detail::World::Get();
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer hook.
    int id = world.nextHookId++;
    world.loadedHooks.emplace_back(id, std::move(hook));
    return id;
}

void Scene::RemoveLoadedHook(int id) {
    auto& hooks = detail::World::Get().loadedHooks;
    std::erase_if(hooks, [id](const auto& h) { return h.first == id; });
}

std::vector<GameObject*> Scene::RootObjects() {
    return detail::World::Get().roots;
}

std::vector<GameObject*> Scene::PersistentRootObjects() {
    return detail::World::Get().persistentRoots;
}

GameObject* Scene::Find(std::string_view nameOrPath) {
    auto& world = detail::World::Get();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (!path.empty() && path.front() == '/') {
            path.remove_prefix(1);
        }
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // "/Canvas/UIHome" gives root "Canvas" and rest "UIHome"; "/Canvas" leaves rest empty, for
        // which Transform::Find returns the root itself.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Scene roots come before persistent ones. A failed or inactive match moves on to the next
        // root of the same name.
        for (auto* list : {&world.roots, &world.persistentRoots}) {
            for (GameObject* root : *list) {
                if (root->name() != rootName) {
                    continue;
                }
                Transform* t = root->transform()->Find(rest);
                if (t != nullptr && t->gameObject()->activeInHierarchy()) {
                    return t->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (const auto& go : world.objects) {
        if (go && !go->isDestroyRequested() && go->activeInHierarchy() && go->name() == nameOrPath) {
            return go.get();
        }
    }
    return nullptr;
}

std::vector<Component*> Scene::AllComponents(bool includeInactive) {
    std::vector<Component*> out;
    auto& world = detail::World::Get();
    for (const auto& go : world.objects) {
        if (!go || (!includeInactive && !go->activeInHierarchy())) {
            continue;
        }
        for (size_t i = 0; i < go->componentCount(); ++i) {
            out.push_back(go->componentAt(i));
        }
    }
    return out;
}

}  // namespace engine
