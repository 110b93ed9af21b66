/*
 * Loads libzip at run time and fills the function table that ZipArchive and ZipWriter call through
 * Zip(). The first LoadZip call does the work; later calls, including the one inside each Zip(),
 * return the same stored result.
 */
#include "engine/bundle/ZipLibrary.h"

#include <string>

#include "engine/base/SharedLibrary.h"

namespace engine {
namespace zip_detail {

const Result<ZipLibrary>& LoadZip() {
    // A function-local static is initialised once even when threads arrive together. A failure is
    // stored too, so a later call does not try again.
    static const Result<ZipLibrary> loaded = SharedLibrary::OpenTable<ZipLibrary>(
        ENGINE_ZIP_LIBRARY, [](const SharedLibrary& lib, ZipLibrary& zip, std::string& missing) {
            // Each field needs its own line here, as a field that is not bound keeps its null
            // pointer from the header.
            lib.Bind(zip.open, "zip_open", missing);
            lib.Bind(zip.open_from_source, "zip_open_from_source", missing);
            lib.Bind(zip.discard, "zip_discard", missing);
            lib.Bind(zip.close, "zip_close", missing);
            lib.Bind(zip.strerror, "zip_strerror", missing);
            lib.Bind(zip.error_init, "zip_error_init", missing);
            lib.Bind(zip.error_init_with_code, "zip_error_init_with_code", missing);
            lib.Bind(zip.error_strerror, "zip_error_strerror", missing);
            lib.Bind(zip.error_fini, "zip_error_fini", missing);
            lib.Bind(zip.get_num_entries, "zip_get_num_entries", missing);
            lib.Bind(zip.stat_init, "zip_stat_init", missing);
            lib.Bind(zip.stat_index, "zip_stat_index", missing);
            lib.Bind(zip.fopen_index, "zip_fopen_index", missing);
            lib.Bind(zip.fread, "zip_fread", missing);
            lib.Bind(zip.fclose, "zip_fclose", missing);
            lib.Bind(zip.file_get_error, "zip_file_get_error", missing);
            // This variant reports into a zip_error_t and so works before an archive exists;
            // source_buffer below needs an open zip_t.
            lib.Bind(zip.source_buffer_create, "zip_source_buffer_create", missing);
            lib.Bind(zip.source_buffer, "zip_source_buffer", missing);
            lib.Bind(zip.source_free, "zip_source_free", missing);
            lib.Bind(zip.file_add, "zip_file_add", missing);
            lib.Bind(zip.set_file_compression, "zip_set_file_compression", missing);
            lib.Bind(zip.file_set_dostime, "zip_file_set_dostime", missing);
            lib.Bind(zip.file_set_external_attributes, "zip_file_set_external_attributes", missing);
        });
    return loaded;
}

}  // namespace zip_detail
}  // namespace engine
