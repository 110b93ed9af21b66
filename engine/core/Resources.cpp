/*
 * Finds, reads and caches assets below a root directory, and keeps the loaders that decode them in
 * tables keyed by type. The header's templates erase the asset type to shared_ptr<const void> and
 * cast it back afterwards, so the type_index passed in must be that of the stored asset. Loads by
 * path go through a cache, while loads from bytes call their loader every time. In both, a
 * std::exception from a loader becomes an ordinary failure, which is logged once and returned.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Template.h"

namespace engine {

namespace {

struct Registry {
    std::filesystem::path root = "assets";
    std::unordered_map<std::type_index,
                       std::function<std::pair<std::shared_ptr<const void>, std::string>(std::string_view)>>
        loaders;
    // The type is part of the key, so one path can hold an asset of each kind. Failures are not
    // stored, and a failed load is tried again on the next call.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    struct BytesLoader {
        std::string kind;
        std::vector<std::string> extensions;
        std::function<std::pair<std::shared_ptr<const void>, std::string>(std::string_view, std::string_view)> load;
    };
    std::unordered_map<std::type_index, BytesLoader> bytesLoaders;
    // The transparent comparator std::less<> lets LoadText search with a string_view without
    // building a string first.
    std::map<std::string, std::string, std::less<>> texts;
    bool builtins = false;
};

// A function-local static is built on first use, so loaders can be registered even while other
// static objects are still being initialised.
Registry& R() {
    static Registry r;
    return r;
}

// Called at the start of each load by path or from bytes. The flag lets the registration happen
// once, so a Template loader registered after that is not overwritten by a later load.
void EnsureBuiltins() {
    if (R().builtins) {
        return;
    }
    R().builtins = true;
    Resources::RegisterLoader<Template>([](std::string_view path) -> LoadResult<Template> {
        auto file = Resources::FilePath(path, ".json");
        if (!file) {
            return LoadResult<Template>::Failure("unusable resource path '" + std::string(path) + "'");
        }
        std::string error;
        auto text = Resources::ReadFile(*file, &error);
        if (!text) {
            return LoadResult<Template>::Failure("template '" + std::string(path) + "': " + error);
        }
        return Template::Parse(*text, std::string(path));
    });
    Resources::RegisterBytesLoader<Template>(
        "object template", {".json"},
        [](std::string_view name, std::string_view bytes) { return Template::Parse(bytes, std::string(name)); });
}

// The extension of the last part of a name, lower-case, with its dot; empty when it has none.
std::string LowerExtension(std::string_view name) {
    // "UI/Main.JSON" gives ".json". A name that is nothing but ".json" counts as having no
    // extension. Folding only A to Z keeps the result independent of the locale.
    std::string ext = std::filesystem::path(std::string(name)).extension().string();
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ext;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    R().root = std::move(root);
    // Cache keys do not contain the root, so entries loaded under the old root would otherwise be
    // returned for the new one.
    ClearCache();
}

const std::filesystem::path& Resources::Root() {
    return R().root;
}

std::optional<std::filesystem::path> Resources::FilePath(std::string_view path, std::string_view extension) {
    std::filesystem::path rel{std::string(path)};
    // is_absolute alone is not enough on Windows: "C:x" and "\x" are not absolute there, yet
    // joining them to the root could replace part or all of it.
    if (path.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        return std::nullopt;
    }
    for (const auto& part : rel) {
        // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it
        // would stay below the root.
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::filesystem::path file = R().root / rel;
    // Appends plain text instead of replacing an extension, so "Data/v1.2" with ".json" becomes
    // "Data/v1.2.json" and not "Data/v1.json".
    file += std::string(extension);
    return file;
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    // With the error_code overload a failing query does not throw; it counts as file not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error != nullptr) {
            *error = "file not found: " + file.string();
        }
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + file.string();
        }
        return std::nullopt;
    }
    // One read at the size the file has now; a file that grew since is read on to its end.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // If the size query fails, the buffer is empty, the read below asks for nothing and the stream
    // stays good, so the append step reads the whole file.
    std::string bytes(ec ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since the size query delivers fewer bytes; without this cut the text
    // would end in zero bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Still good means the read got all it asked for, so more may follow. A short read has set the
    // end and fail flags and skips this.
    if (in.good()) {
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Resources::ReadText(const std::filesystem::path& file, std::string* error) {
    std::optional<std::string> text = ReadFile(file, error);
    if (text && text->size() >= 3 && text->compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text->erase(0, 3);
    }
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto& r = R();
    // Texts are cached after the byte-order mark is removed. An empty file is a success and is
    // cached as an empty string.
    if (auto it = r.texts.find(path); it != r.texts.end()) {
        return it->second;
    }
    auto file = FilePath(path, ".txt");
    if (!file) {
        Log::Error("Resources: unusable text asset path '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::string error;
    auto text = ReadText(*file, &error);
    if (!text) {
        Log::Error("Resources: text asset '" + std::string(path) + "': " + error);
        return std::nullopt;
    }
    r.texts.emplace(std::string(path), *text);
    return text;
}

Resources::AnyResult Resources::LoadAny(std::type_index type, std::string_view path) {
    EnsureBuiltins();
    auto& r = R();
    auto key = std::make_pair(type, std::string(path));
    if (auto it = r.cache.find(key); it != r.cache.end()) {
        return {it->second, {}};
    }
    auto loader = r.loaders.find(type);
    if (loader == r.loaders.end()) {
        std::string error =
            "Resources: no loader for the asset kind of '" + std::string(path) + "' (" + type.name() + ")";
        Log::Error(error);
        return {nullptr, error};
    }
    AnyResult result;
    try {
        // The cache is written only after the loader returns, so a loader may itself load other
        // assets by path.
        result = loader->second(path);
    } catch (const std::exception& e) {
        // Leaves a null asset with a reason, so exceptions and reported failures share the logging
        // below.
        result = {nullptr, std::string("loader failed: ") + e.what()};
    }
    if (!result.first) {
        std::string error = "Resources: cannot load '" + std::string(path) + "': " + result.second;
        Log::Error(error);
        return {nullptr, error};
    }
    r.cache.emplace(std::move(key), result.first);
    return result;
}

void Resources::RegisterAny(std::type_index type, std::function<AnyResult(std::string_view)> loader) {
    auto& r = R();
    r.loaders[type] = std::move(loader);
    // Assets made by the replaced loader must go, or they would hide the new one. Entries of other
    // types stay, and callers holding a dropped asset keep it alive.
    std::erase_if(r.cache, [type](const auto& e) { return e.first.first == type; });
}

Resources::AnyResult Resources::LoadBytesAny(std::type_index type, std::string_view name, std::string_view bytes) {
    EnsureBuiltins();
    auto& r = R();
    auto fail = [&](const std::string& why) -> AnyResult {
        std::string error = "Resources: cannot load '" + std::string(name) + "' from bytes: " + why;
        Log::Error(error);
        return {nullptr, error};
    };
    auto loader = r.bytesLoaders.find(type);
    if (loader == r.bytesLoaders.end()) {
        return fail(std::string("no bytes loader for its asset kind (") + type.name() + ")");
    }
    const std::string ext = LowerExtension(name);
    const auto& exts = loader->second.extensions;
    // The extension is checked before any decoding, so the loader never sees a name of another
    // kind. The registered extensions must be lower-case with their dot, because ext is compared
    // in that form.
    if (std::find(exts.begin(), exts.end(), ext) == exts.end()) {
        std::string wanted;
        for (const auto& e : exts) {
            // The separator goes before all but the first entry: ".mp3" and ".wav" give ".mp3,
            // .wav".
            wanted += (wanted.empty() ? "" : ", ") + e;
        }
        return fail("not a file of kind '" + loader->second.kind + "' (" + wanted + ")");
    }
    AnyResult result;
    try {
        result = loader->second.load(name, bytes);
    } catch (const std::exception& e) {
        result = {nullptr, std::string("loader failed: ") + e.what()};
    }
    if (!result.first) {
        return fail(result.second);
    }
    return result;
}

void Resources::RegisterBytesAny(std::type_index type, std::string kind, std::vector<std::string> extensions,
                                 std::function<AnyResult(std::string_view, std::string_view)> loader) {
    R().bytesLoaders[type] = {std::move(kind), std::move(extensions), std::move(loader)};
}

// Makes a single pass in key order. An asset held only by another cached asset goes in the same
// call if its holder was dropped before it; otherwise it stays until a later call. Cached texts
// are not touched.
std::size_t Resources::UnloadUnusedAssets() {
    // use_count 1: the cache holds the only reference.
    return std::erase_if(R().cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Empties both caches but keeps the loaders and the root. Assets that callers still hold live on,
// but the next load makes a new copy.
void Resources::ClearCache() {
    R().cache.clear();
    R().texts.clear();
}

}  // namespace engine
