/*
 * Keeps one process-wide map from scene name to builder and hands the chosen builder to the
 * engine's scene loader.
 */
#include "app/SceneRegistry.h"

#include <map>
#include <utility>

#include "engine/core/Scene.h"

namespace {

std::map<std::string, SceneRegistry::Builder>& Scenes() {
    // Made on the first call, so it exists whenever the first registration comes.
    static std::map<std::string, SceneRegistry::Builder> scenes;
    return scenes;
}

}  // namespace

void SceneRegistry::Register(const std::string& name, Builder build) {
    Scenes()[name] = std::move(build);
}

bool SceneRegistry::Load(const std::string& name) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        return false;
    }
    // The loader gets its own copy, so replacing the entry later does not change a load already
    // asked for.
    Builder build = it->second;
    engine::Scene::Load(name, [build] { build(); });
    return true;
}

bool SceneRegistry::Has(const std::string& name) {
    return Scenes().count(name) != 0;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, build] : Scenes()) {
        names.push_back(name);
    }
    return names;
}

std::string SceneRegistry::NameList() {
    std::string list;
    for (const std::string& name : Names()) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}
