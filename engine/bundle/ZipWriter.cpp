/*
 * Collects named entries in memory and writes them out as one zip file. Add applies the name, size
 * and duplicate rules that ZipArchive enforces on opening, and WriteFile hands the entries to
 * libzip, which writes them when the archive is closed. WriteFile leaves entries_ unchanged.
 */
#include "engine/bundle/ZipWriter.h"

#include <sys/stat.h>

#include "engine/bundle/ZipArchive.h"
#include "engine/bundle/ZipLibrary.h"

namespace engine {

using zip_detail::Zip;

namespace {

// MS-DOS date of 1980-01-01 (year 0 from 1980, month 1, day 1) at 00:00:00.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
// With a fixed date and time the entries do not depend on when the file is written.
constexpr zip_uint16_t kDosTime = 0;
// The upper 16 bits of the attributes hold the Unix mode, here a regular file with rw-r--r--.
constexpr zip_uint32_t kRegularFile = (S_IFREG | 0644u) << 16;

}  // namespace

Status ZipWriter::Add(std::string name, std::string bytes) {
    if (!ZipArchive::IsSafeEntryName(name)) {
        return Status::Failure("unsafe entry name '" + name + "'");
    }
    if (bytes.size() > ZipArchive::kMaxEntryBytes) {
        return Status::Failure("entry '" + name + "' has " + std::to_string(bytes.size()) +
                               " bytes, more than the limit of " + std::to_string(ZipArchive::kMaxEntryBytes));
    }
    // Tested ahead of emplace, which would keep the first entry and drop the second without an
    // error.
    if (entries_.contains(name)) {
        return Status::Failure("entry '" + name + "' given twice");
    }
    entries_.emplace(std::move(name), std::move(bytes));
    return Status::Ok();
}

Status ZipWriter::WriteFile(const std::filesystem::path& file) const {
    if (entries_.empty()) {
        return Status::Failure("no entries to write into " + file.string());  // libzip would write no file
    }
    if (const Result<zip_detail::ZipLibrary>& library = zip_detail::LoadZip(); !library) {
        return Status::Failure("cannot create " + file.string() + ": " + library.error());
    }
    int code = 0;
    // ZIP_TRUNCATE ignores what an existing file holds, but the file is not replaced until close
    // succeeds.
    zip_t* zip = Zip().open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        zip_error_t error;
        Zip().error_init_with_code(&error, code);
        std::string text = Zip().error_strerror(&error);
        Zip().error_fini(&error);
        return Status::Failure("cannot create " + file.string() + ": " + text);
    }
    auto fail = [&](const std::string& what) {
        // The text is copied before discard frees the archive it belongs to.
        std::string text = what + ": " + Zip().strerror(zip);
        Zip().discard(zip);  // the target stays as it was
        return Status::Failure(text);
    };
    for (const auto& [name, bytes] : entries_) {
        // The map keeps the bytes alive until zip_close has written them.
        zip_source_t* source = Zip().source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (source == nullptr) {
            return fail("entry '" + name + "'");
        }
        zip_int64_t index = Zip().file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // file_add takes over the source only on success, so after a failure it is freed here.
            Zip().source_free(source);
            return fail("entry '" + name + "'");
        }
        auto at = static_cast<zip_uint64_t>(index);
        // Level 9 is the strongest deflate setting.
        if (Zip().set_file_compression(zip, at, ZIP_CM_DEFLATE, 9) != 0 ||
            Zip().file_set_dostime(zip, at, kDosTime, kDosDate, 0) != 0 ||
            Zip().file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, kRegularFile) != 0) {
            return fail("entry '" + name + "'");
        }
    }
    if (Zip().close(zip) != 0) {
        // A failed close leaves the archive open, so fail can still read its error and discard it.
        return fail("cannot write " + file.string());
    }
    return Status::Ok();
}

}  // namespace engine
