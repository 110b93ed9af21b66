#pragma once

// Internal to engine/bundle: libzip's functions behind ZipArchive and ZipWriter.

#include <zip.h>

#include "engine/base/Result.h"

namespace engine {
namespace zip_detail {

// libzip is opened with the first archive read or written, not linked: the first screens open no
// bundle, and a linked libzip (with the compression libraries it brings) costs every start its
// loading (see engine/base/SharedLibrary.h).
struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_open_from_source) open_from_source = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
    decltype(&zip_error_init) error_init = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_get_error) file_get_error = nullptr;
    decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
    decltype(&zip_source_buffer) source_buffer = nullptr;
    decltype(&zip_source_free) source_free = nullptr;
    decltype(&zip_file_add) file_add = nullptr;
    decltype(&zip_set_file_compression) set_file_compression = nullptr;
    decltype(&zip_file_set_dostime) file_set_dostime = nullptr;
    decltype(&zip_file_set_external_attributes) file_set_external_attributes = nullptr;
};

// Opens libzip once (any thread); the error names the file or the functions it lacks.
const Result<ZipLibrary>& LoadZip();
// Only where LoadZip succeeded: an open archive, or a caller that checked it.
inline const ZipLibrary& Zip() {
    return LoadZip().value();
}

}  // namespace zip_detail
}  // namespace engine
