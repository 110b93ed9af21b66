// The resource side of QovFWSettings: loading the asset by name through engine::Resources.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {
namespace {

constexpr char kAssetName[] = "QovFWSettings";

// Settings assets live under "Settings/" as JSON files.
void RegisterLoaderOnce() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::Resources::RegisterLoader<QovFWSettings>(
        [](std::string_view path) -> engine::LoadResult<QovFWSettings> {
            // The name "QovFWSettings" becomes Settings/QovFWSettings.json. A step that fails ends
            // the load with an error text instead of falling back to defaults; that choice is left
            // to Instance.
            const auto file = engine::Resources::FilePath("Settings/" + std::string(path), ".json");
            if (!file) {
                return engine::LoadResult<QovFWSettings>::Failure("unusable settings path: " +
                                                                  std::string(path));
            }
            std::string error;
            const auto text = engine::Resources::ReadFile(*file, &error);
            if (!text) {
                return engine::LoadResult<QovFWSettings>::Failure(error);
            }
            const auto json = engine::Json::Parse(*text);
            if (!json.ok()) {
                return engine::LoadResult<QovFWSettings>::Failure(file->string() + ": " + json.error());
            }
            std::vector<std::string> problems;
            auto settings = QovFWSettings::FromJson(json.value(), &problems);
            // Problems are logged before the result is looked at, so they show up in both cases:
            // next to a failure, and for settings that load successfully in spite of them.
            for (const auto& problem : problems) {
                engine::Log::Error(file->string() + ": " + problem);
            }
            if (!settings.ok()) {
                return engine::LoadResult<QovFWSettings>::Failure(file->string() + ": " + settings.error());
            }
            return engine::LoadResult<QovFWSettings>(
                std::make_shared<const QovFWSettings>(std::move(settings).value()));
        });
}

}  // namespace

// Returns a copy, so a caller that changes it does not alter the loaded asset. A failed load
// becomes nullopt, without its reason.
std::optional<QovFWSettings> QovFWSettings::NullableInstance() {
    RegisterLoaderOnce();
    const auto loaded = engine::Resources::Load<QovFWSettings>(kAssetName);
    if (!loaded) {
        return std::nullopt;
    }
    return *loaded;
}

const QovFWSettings& QovFWSettings::Instance() {
    // Allocated once and not freed, so the returned reference stays valid until the process ends,
    // even for code that runs in static destructors.
    static const QovFWSettings* instance = nullptr;
    static bool loading = false;
    if (instance != nullptr) {
        return *instance;
    }
    // A read from inside the first load (its error line reaching a log hook that sends a
    // request) gets the defaults instead of recursing.
    static const QovFWSettings defaults;
    if (loading) {
        // This is a different object from the one stored below: a caller that keeps this reference
        // goes on seeing the defaults after the load has finished.
        return defaults;
    }
    loading = true;
    auto loaded = NullableInstance();
    // A failed load stores default settings here, which makes the outcome final: later calls
    // return at the top and do not try the file again.
    instance = new QovFWSettings(loaded ? std::move(*loaded) : QovFWSettings{});
    loading = false;
    return *instance;
}

}  // namespace VerumoFW
