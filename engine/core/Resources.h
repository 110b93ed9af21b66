#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Outcome of loading an asset: the asset, or an error text saying what is wrong with which file.
template <class T>
class LoadResult {
public:
    LoadResult() = default;
    LoadResult(std::shared_ptr<const T> value) : value_(std::move(value)) {}
    static LoadResult Failure(std::string error) {
        LoadResult r;
        r.error_ = std::move(error);
        return r;
    }

    explicit operator bool() const { return value_ != nullptr; }
    const T* get() const { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    const T& operator*() const { return *value_; }
    const std::shared_ptr<const T>& shared() const { return value_; }
    const std::string& error() const { return error_; }

private:
    std::shared_ptr<const T> value_;
    std::string error_;
};

// Assets by resource path below a settable root ("assets/" by default). A path names an asset
// without extension ("Data/LevelConfig"); each asset kind maps it to its files. Loaded assets are
// cached per kind and path. A missing or malformed asset gives an error value and logs one error
// per failed call; nothing throws.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Text asset: <root>/<path>.txt, UTF-8 (a leading byte-order mark is dropped).
    static std::optional<std::string> LoadText(std::string_view path);

    // Asset of kind T through the loader registered for T (object templates: engine::Template).
    template <class T>
    static LoadResult<T> Load(std::string_view path) {
        auto any = LoadAny(typeid(T), path);
        if (!any.first) {
            return LoadResult<T>::Failure(std::move(any.second));
        }
        return LoadResult<T>(std::static_pointer_cast<const T>(any.first));
    }

    // A loader turns a resource path into an asset; it reports failure through the result's
    // error text (the registry logs it). Registering again replaces the loader for T.
    template <class T>
    using Loader = std::function<LoadResult<T>(std::string_view path)>;
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterAny(typeid(T), [loader = std::move(loader)](std::string_view path) -> AnyResult {
            LoadResult<T> r = loader(path);
            if (!r) {
                return {nullptr, r.error().empty() ? std::string("unknown error") : r.error()};
            }
            return {std::static_pointer_cast<const void>(r.shared()), {}};
        });
    }

    // Asset of kind T decoded from the bytes of a file named `name`, whose extension (any case)
    // must be one the kind's bytes loader takes: ".png" sprites and textures, ".mp3" and ".wav"
    // audio clips, ".json" object templates. Not cached: the caller keeps what it loads. A name
    // of another kind or bytes that do not decode give an error value (logged).
    template <class T>
    static LoadResult<T> LoadFromBytes(std::string_view name, std::string_view bytes) {
        auto any = LoadBytesAny(typeid(T), name, bytes);
        if (!any.first) {
            return LoadResult<T>::Failure(std::move(any.second));
        }
        return LoadResult<T>(std::static_pointer_cast<const T>(any.first));
    }

    // Decodes an asset from a file's bytes. `kind` names the asset kind in error texts,
    // `extensions` (lower-case, with the dot) are the file names it takes. Registering again
    // replaces the bytes loader for T.
    template <class T>
    using BytesLoader = std::function<LoadResult<T>(std::string_view name, std::string_view bytes)>;
    template <class T>
    static void RegisterBytesLoader(std::string kind, std::vector<std::string> extensions, BytesLoader<T> loader) {
        RegisterBytesAny(typeid(T), std::move(kind), std::move(extensions),
                         [loader = std::move(loader)](std::string_view name, std::string_view bytes) -> AnyResult {
                             LoadResult<T> r = loader(name, bytes);
                             if (!r) {
                                 return {nullptr, r.error().empty() ? std::string("unknown error") : r.error()};
                             }
                             return {std::static_pointer_cast<const void>(r.shared()), {}};
                         });
    }

    // Drops every cached asset that nothing outside the cache holds any more; assets still in
    // use stay cached. Returns how many were dropped.
    static std::size_t UnloadUnusedAssets();

    // The file of a resource path with the given extension (".png"); empty when the path is
    // unusable (absolute, or leading out of the root with "..").
    static std::optional<std::filesystem::path> FilePath(std::string_view path, std::string_view extension);
    // Reads a whole file; empty with an error text when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string* error = nullptr);
    // ReadFile without a leading UTF-8 byte-order mark, as text assets are read. ReadFile and
    // ReadText touch no state of the resources: any thread may call them.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string* error = nullptr);

    static void ClearCache();

private:
    using AnyResult = std::pair<std::shared_ptr<const void>, std::string>;
    static AnyResult LoadAny(std::type_index type, std::string_view path);
    static void RegisterAny(std::type_index type, std::function<AnyResult(std::string_view)> loader);
    static AnyResult LoadBytesAny(std::type_index type, std::string_view name, std::string_view bytes);
    static void RegisterBytesAny(std::type_index type, std::string kind, std::vector<std::string> extensions,
                                 std::function<AnyResult(std::string_view, std::string_view)> loader);
};

}  // namespace engine
