/*
 * Keeps one shared table of open bundles and an index from asset path to bundle name.
 * LoadAssetBundle fills both, UnLoadResource and Reset take entries out, and the key lookups
 * search the index through Candidates. An index entry names an open bundle, since a bundle's paths
 * leave the index when it is closed.
 */
#include "net/ABManager.h"

#include <array>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/bundle/PackageFile.h"
#include "net/protocol/DataFolder.h"

namespace VerumoFW {

namespace {

struct State {
    std::map<std::string, ABManager::Bundle> bundles;
    std::map<std::string, std::string> index;
};

State& S() {
    static State s;
    return s;
}

// The indexed forms of a key, in the order they are tried. "assets/resources" + K has no
// separator on purpose: only names that begin with "/" reach the resources folder this way.
std::array<std::string, 3> Candidates(const std::string& key) {
    // For "icons/star.png" the second form is "assets/icons/star.png"; for "/icons/star.png" the
    // third is "assets/resources/icons/star.png".
    return {key, "assets/" + key, "assets/resources" + key};
}

}  // namespace

std::string ABManager::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only A to Z change, whatever the locale; non-ASCII bytes of a UTF-8 name pass through.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

const std::string* ABManager::FindIndexed(const std::string& key) {
    for (const auto& candidate : Candidates(key)) {
        if (auto it = S().index.find(candidate); it != S().index.end()) {
            // Points into the index, so it is valid only until that entry is erased or the index
            // is cleared.
            return &it->second;
        }
    }
    return nullptr;
}

std::string ABManager::IndexedKey(const std::string& key) {
    // Has to try the forms in the same order as FindIndexed, or the path could belong to another
    // bundle than the one found there.
    for (const auto& candidate : Candidates(key)) {
        if (S().index.contains(candidate)) {
            return candidate;
        }
    }
    return key;
}

ABManager::Bundle ABManager::LoadAssetBundle(const std::string& name) {
    auto& s = S();
    if (auto it = s.bundles.find(name); it != s.bundles.end()) {
        return it->second;
    }
    // The name may come from a server: it must stay inside the data folder and the package.
    auto persistent = DataFolder::Join(engine::Application::persistentDataPath(), name);
    if (!persistent || !engine::ZipArchive::IsSafeEntryName(name)) {
        engine::Log::Error("ABManager: '" + name + "' is not a usable bundle name");
        return nullptr;
    }
    // Existence alone decides: when the file in the data folder is there but fails to open, the
    // packaged bundle is not tried.
    auto opened = engine::Files::Exists(*persistent) ? engine::AssetBundle::LoadFromFile(*persistent)
                                                     : engine::AssetBundle::LoadFromFile(GetStreamingAssetsPath() + name);
    if (!opened) {
        engine::Log::Error("ABManager: cannot load bundle '" + name + "': " + opened.error());
        return nullptr;
    }
    Bundle bundle = std::move(opened).value();
    s.bundles.emplace(name, bundle);
    for (const auto& path : bundle->GetAllAssetNames()) {
        s.index[path] = name;
    }
    return bundle;
}

void ABManager::UnLoadResource(const std::string& bundleName) {
    auto& s = S();
    auto it = s.bundles.find(bundleName);
    if (it == s.bundles.end()) {
        return;
    }
    // The names are read while the bundle is still open, and the table entry goes last because the
    // iterator is used until then.
    for (const auto& path : it->second->GetAllAssetNames()) {
        s.index.erase(path);
    }
    it->second->Unload();
    s.bundles.erase(it);
    engine::Resources::UnloadUnusedAssets();
}

std::string ABManager::GetStreamingAssetsPath() {
    std::error_code ec;
    // This overload reports failure through ec instead of throwing; the root is then used as it
    // stands.
    std::filesystem::path package = std::filesystem::absolute(engine::Resources::Root(), ec);
    return engine::PackageFile::AssetsAddress(ec ? engine::Resources::Root() : package);
}

const std::map<std::string, ABManager::Bundle>& ABManager::DicAssetBundle() {
    return S().bundles;
}

const std::map<std::string, std::string>& ABManager::listAssets() {
    return S().index;
}

void ABManager::Reset() {
    for (auto& [name, bundle] : S().bundles) {
        bundle->Unload();
    }
    S().bundles.clear();
    S().index.clear();
}

}  // namespace VerumoFW
