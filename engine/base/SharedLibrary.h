#pragma once

#include <string>

#include "engine/base/Result.h"

namespace engine {

// A shared library opened while the game runs rather than linked to the executable. The sound mixer
// and the HTTP library bring some sixty further libraries with them; linked, every start would pay
// for mapping and binding all of them, though a headless run never plays a sound and a run may
// never go online. Opened libraries stay loaded for the life of the process (their own threads and
// exit handlers may still run after their last user is gone).
class SharedLibrary {
public:
    // Opens `fileName` (a name such as "libcurl.so.4", searched as the dynamic loader searches).
    static Result<SharedLibrary> Open(const std::string& fileName);

    // Fills `function` with the library's `name`; false (and `name` added to `missing`) when the
    // library has no such symbol.
    template <class Function>
    bool Bind(Function*& function, const char* name, std::string& missing) const {
        function = reinterpret_cast<Function*>(Find(name));
        if (function == nullptr) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
        return function != nullptr;
    }

    const std::string& fileName() const { return fileName_; }

    // Opens `fileName` and fills a table of its functions through `bindAll(library, table,
    // missing)`, a Bind call for each; the error names the file, or the functions it lacks.
    template <class Table, class BindAll>
    static Result<Table> OpenTable(const std::string& fileName, BindAll bindAll) {
        Result<SharedLibrary> library = Open(fileName);
        if (!library) {
            return Result<Table>::Failure(library.error());
        }
        return library.value().template BindTable<Table>(bindAll);
    }

    // The same for a library already open.
    template <class Table, class BindAll>
    Result<Table> BindTable(BindAll bindAll) const {
        Table table;
        std::string missing;
        bindAll(*this, table, missing);
        if (!missing.empty()) {
            return Result<Table>::Failure(fileName_ + " lacks " + missing);
        }
        return table;
    }

private:
    SharedLibrary(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}
    void* Find(const char* name) const;

    void* handle_ = nullptr;
    std::string fileName_;
};

}  // namespace engine
