/*
 * Reads zip archives through libzip, from a file or from bytes in memory. OpenFile and OpenBytes
 * each produce an open Handle and pass it to Adopt, which checks every entry and fills the name,
 * index and size tables. Contains, EntrySize and Read then work from those tables, and Read
 * unpacks by the stored libzip index. LoadZip has to succeed before the first use of Zip(), so
 * both openers check it.
 */
#include "engine/bundle/ZipArchive.h"


#include "engine/base/Utf8.h"
#include "engine/bundle/ZipLibrary.h"

namespace engine {

using zip_detail::Zip;

// Owns the open archive. The destructor body runs before the members are destroyed, so bytes is
// still there while libzip lets go of it.
struct ZipArchive::Handle {
    zip_t* zip = nullptr;
    std::string bytes;  // the archive itself when opened from memory; libzip reads it in place
    ~Handle() {
        if (zip != nullptr) {
            Zip().discard(zip);  // read-only: nothing to write back
        }
    }
};

namespace {

std::string ZipErrorText(zip_error_t* error) {
    // Copied first, because error_fini may free the text that error_strerror returned.
    std::string text = Zip().error_strerror(error);
    Zip().error_fini(error);
    return text;
}

std::string SizeText(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, std::string label)
    : handle_(std::move(handle)), label_(std::move(label)) {}

// Defined here because the header only declares Handle, and deleting it through unique_ptr needs
// the full type.
ZipArchive::~ZipArchive() = default;

bool ZipArchive::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || !Utf8::IsValid(name)) {
        return false;
    }
    for (char c : name) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would count as
        // control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') {
            return false;
        }
    }
    std::size_t start = 0;
    // The bound includes name.size(), so a trailing slash yields one last empty part: "a/" gives
    // "a" and "" and is refused, while "a/b" ends after "b".
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::OpenFile(const std::filesystem::path& file) {
    using R = Result<std::unique_ptr<ZipArchive>>;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return R::Failure("zip archive " + file.string() + ": no such file");
    }
    // If the size cannot be read, file_size returns the largest value, not 0, and the open call
    // below reports the trouble.
    if (std::filesystem::file_size(file, ec) == 0) {
        return R::Failure("zip archive " + file.string() + ": empty file");  // libzip would take it as an empty archive
    }
    if (const Result<zip_detail::ZipLibrary>& zip = zip_detail::LoadZip(); !zip) {
        return R::Failure("zip archive " + file.string() + ": " + zip.error());
    }
    int code = 0;
    auto handle = std::make_unique<Handle>();
    handle->zip = Zip().open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (handle->zip == nullptr) {
        // A failed open leaves no zip_t to ask, so the plain code is turned into an error object
        // for its text.
        zip_error_t error;
        Zip().error_init_with_code(&error, code);
        return R::Failure("zip archive " + file.string() + ": " + ZipErrorText(&error));
    }
    return Adopt(std::move(handle), file.string());
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::OpenBytes(std::string bytes, std::string label) {
    using R = Result<std::unique_ptr<ZipArchive>>;
    if (bytes.empty()) {
        return R::Failure("zip archive " + label + ": no bytes");  // libzip would take them as an empty archive
    }
    if (const Result<zip_detail::ZipLibrary>& zip = zip_detail::LoadZip(); !zip) {
        return R::Failure("zip archive " + label + ": " + zip.error());
    }
    auto handle = std::make_unique<Handle>();
    // The bytes move into the heap-allocated handle before their address is taken. Later moves
    // pass on only the pointer to the handle, so the address libzip holds stays valid.
    handle->bytes = std::move(bytes);
    zip_error_t error;
    Zip().error_init(&error);
    // The 0 tells libzip not to free the buffer, which the handle owns.
    zip_source_t* source = Zip().source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
    if (source == nullptr) {
        return R::Failure("zip archive " + label + ": " + ZipErrorText(&error));
    }
    handle->zip = Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (handle->zip == nullptr) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and discard releases it.
        Zip().source_free(source);
        return R::Failure("zip archive " + label + ": " + ZipErrorText(&error));
    }
    Zip().error_fini(&error);
    return Adopt(std::move(handle), std::move(label));
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::Adopt(std::unique_ptr<Handle> handle, std::string label) {
    using R = Result<std::unique_ptr<ZipArchive>>;
    // The archive owns the handle from here on, so each early return below also closes the zip.
    std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(handle), std::move(label)));
    zip_t* zip = archive->handle_->zip;
    const zip_int64_t count = Zip().get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        Zip().stat_init(&st);
        // A successful stat may still lack fields, so the name and size are used only when their
        // valid bits are set.
        if (Zip().stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
            (st.valid & ZIP_STAT_SIZE) == 0) {
            return R::Failure("zip archive " + archive->label_ + ": entry " + std::to_string(i) +
                              " cannot be read: " + Zip().strerror(zip));
        }
        std::string name = st.name;
        // A name ending in a slash that does have data is not skipped; IsSafeEntryName refuses it
        // for its empty last part.
        if (!name.empty() && name.back() == '/' && st.size == 0) {
            continue;  // a folder entry
        }
        if (!IsSafeEntryName(name)) {
            return R::Failure("zip archive " + archive->label_ + ": unsafe entry name '" + Utf8::Sanitize(name) +
                              "'");
        }
        if (st.size > kMaxEntryBytes) {
            return R::Failure("zip archive " + archive->label_ + ": entry '" + name + "' unpacks to " +
                              SizeText(st.size) + ", more than the limit of " + SizeText(kMaxEntryBytes));
        }
        // The libzip index is stored because skipped folders shift the positions: with entries
        // "a/" and "a/x", "a/x" is names_[0] but has index 1.
        if (!archive->index_.emplace(name, static_cast<zip_uint64_t>(i)).second) {
            return R::Failure("zip archive " + archive->label_ + ": entry '" + name + "' appears twice");
        }
        archive->sizes_.emplace(name, st.size);
        archive->names_.push_back(std::move(name));
    }
    return R(std::move(archive));
}

// An empty entry also gives 0, so Contains is needed to tell it from an unknown name.
std::uint64_t ZipArchive::EntrySize(std::string_view name) const {
    auto it = sizes_.find(name);
    return it == sizes_.end() ? 0 : it->second;
}

Result<std::string> ZipArchive::Read(std::string_view name) {
    using R = Result<std::string>;
    auto it = index_.find(name);
    if (it == index_.end()) {
        return R::Failure("zip archive " + label_ + ": no entry '" + std::string(name) + "'");
    }
    zip_file_t* file = Zip().fopen_index(handle_->zip, it->second, 0);
    if (file == nullptr) {
        return R::Failure("zip archive " + label_ + ": entry '" + std::string(name) +
                          "' cannot be opened: " + Zip().strerror(handle_->zip));
    }
    // The size was checked against the limit at opening; one byte more shows data past it, and
    // reading to the end makes libzip compare the checksum.
    std::string bytes(EntrySize(name) + 1, '\0');
    std::uint64_t got = 0;
    // One fread may return less than asked, so it repeats until the end of the data or a full
    // buffer. For a size of 10 the buffer has 11 bytes: a sound entry stops at 10, and 11 means
    // there is more data than declared.
    while (got < bytes.size()) {
        zip_int64_t n = Zip().fread(file, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // The error belongs to the open file, so its text is copied before fclose.
            std::string error = Zip().error_strerror(Zip().file_get_error(file));
            Zip().fclose(file);
            return R::Failure("zip archive " + label_ + ": entry '" + std::string(name) + "' is damaged: " + error);
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::uint64_t>(n);
    }
    Zip().fclose(file);
    if (got != EntrySize(name)) {
        return R::Failure("zip archive " + label_ + ": entry '" + std::string(name) + "' is damaged: " +
                          SizeText(got) + " instead of " + SizeText(EntrySize(name)));
    }
    // Drops the spare byte.
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
