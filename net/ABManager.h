#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace VerumoFW {

// Loads asset bundles by name and assets from them by name alone. A bundle "N" is looked for in
// the persistent data folder (where downloaded updates land), then among the package's streaming
// assets (GetStreamingAssetsPath() + N; on the desktop assets/StreamingAssets/N). Every bundle
// opened stays open until UnLoadResource, and an index maps each asset path it holds (lower-case,
// from "assets/", with its extension) to the bundle; a bundle opened later takes a shared path
// over. An asset no open bundle holds comes from the engine's resources. All members are static;
// nothing creates an instance. Game thread only; everything loads synchronously.
class ABManager : public engine::Component {
public:
    using Bundle = std::shared_ptr<engine::AssetBundle>;

    // The open bundle of that name, else opened now; none (logged) when it is in neither place,
    // cannot be opened, or its name could lead out of the data folder. Nothing is kept on failure,
    // so a later call tries again.
    static Bundle LoadAssetBundle(const std::string& name);

    // An asset of kind T by name: "Icons/Star" as a sprite is looked up as "icons/star.png", then
    // "assets/icons/star.png", then "assets/resources" + the lower-case name; a name that has an
    // extension keeps it. When no open bundle holds it, engine::Resources::Load<T>(name) with the
    // name as given. None when it is nowhere, or is not a T.
    template <class T>
    static std::shared_ptr<const T> LoadResource(const std::string& name) {
        std::string key = Lower(name);
        if (!std::filesystem::path(key).has_extension()) {
            auto extension = KindExtension<T>();
            if (!extension) {
                return nullptr;
            }
            key += *extension;
        }
        const std::string* bundleName = FindIndexed(key);
        if (bundleName == nullptr) {
            auto builtIn = engine::Resources::Load<T>(name);
            return builtIn ? builtIn.shared() : nullptr;
        }
        Bundle bundle = LoadAssetBundle(*bundleName);
        if (!bundle) {
            return nullptr;
        }
        auto asset = bundle->LoadAsset<T>(IndexedKey(key));
        return asset ? asset.shared() : nullptr;
    }

    // An asset of kind T at exactly `name` in one bundle, opened when needed; none for an empty
    // bundle name, a bundle that does not open, or an asset that is not there or not a T.
    template <class T>
    static std::shared_ptr<const T> LoadResource(const std::string& name, const std::string& bundleName) {
        if (bundleName.empty()) {
            return nullptr;
        }
        Bundle bundle = LoadAssetBundle(bundleName);
        if (!bundle) {
            return nullptr;
        }
        auto asset = bundle->LoadAsset<T>(name);
        return asset ? asset.shared() : nullptr;
    }

    // Closes a bundle, drops every path it holds from the index (whichever bundle the entry
    // names), and releases the engine's unused assets. Assets already loaded from it stay alive
    // with their holders. An unknown name does nothing.
    static void UnLoadResource(const std::string& bundleName);

    // "jar:file://" + the package's path + "!/assets/". On the desktop the package is the assets
    // folder (engine::Resources::Root()).
    static std::string GetStreamingAssetsPath();

    // Every bundle opened and not unloaded, by name.
    static const std::map<std::string, Bundle>& DicAssetBundle();
    // Asset path -> name of the bundle that holds it.
    static const std::map<std::string, std::string>& listAssets();
    // The asset type of a skeletal-animation runtime, were there one: this engine has none, so
    // no name ever gets its ".asset" extension.
    static inline const std::optional<std::type_index> TypeSkeletonDataAsset = std::nullopt;

    // Forgets every bundle (closing them) and the index; for tests.
    static void Reset();

private:
    // The file extension an asset of kind T gets when its name has none; none for other kinds.
    template <class T>
    static std::optional<std::string> KindExtension() {
        if constexpr (std::is_same_v<T, engine::Template>) {
            return ".json";
        } else if constexpr (std::is_same_v<T, engine::Sprite>) {
            return ".png";
        } else if constexpr (std::is_same_v<T, engine::AudioClip>) {
            return ".mp3";
        } else {
            return std::nullopt;
        }
    }
    static std::string Lower(std::string_view text);
    // The bundle that holds K, "assets/" + K or "assets/resources" + K (first found); none else.
    static const std::string* FindIndexed(const std::string& key);
    // The indexed form of K that FindIndexed found.
    static std::string IndexedKey(const std::string& key);
};

}  // namespace VerumoFW
