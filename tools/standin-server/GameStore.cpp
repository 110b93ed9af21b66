/*
 * Keeps named JSON documents and append-only logs as files in one folder. Documents are replaced
 * whole through Files::WriteAtomic, while logs grow by one line per entry and are cut back when a
 * write fails. Read and Write share blocked_: Read marks a name whose file it can neither read nor
 * move aside, and Write refuses it until a later Read clears the mark, so a name is read before it
 * is written. Tidy runs ahead of all writing, and TakeId is a Read followed by a Write. With an
 * empty root nothing touches the disk: reads give an empty object and writes report success.
 */
#include "tools/standin-server/GameStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/base/Files.h"
#include "engine/base/Json.h"

namespace standin {
namespace {

constexpr std::string_view kDocumentSuffix = ".json";
constexpr std::string_view kLogSuffix = ".jsonl";
// What Files::WriteAtomic puts after a file's name in the name of its temporary.
constexpr std::string_view kTemporaryMark = ".json.tmp-";

// Closes the descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// One write() may take only part of the bytes, so the rest goes round again. A result of 0 counts
// as failure, which keeps the loop from spinning; errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Cuts the log after its last complete line: a write cut short by a crash leaves a torn one.
void CutTornLine(const std::string& path) {
    // Read and write access are both needed, for pread and ftruncate. O_NOFOLLOW makes the open
    // fail on a symbolic link, so only a file in the folder itself is ever cut.
    Fd f{::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        return;
    }
    off_t end = st.st_size;
    char buffer[4096];
    // Searches backwards in blocks of 4096 for the last newline. With 10000 bytes and that newline
    // at offset 5000, the block 5904..10000 has none, the block 1808..5904 has it, and end becomes
    // 5001, so 4999 bytes go.
    while (end > 0) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof buffer));
        const ssize_t n = ::pread(f.fd, buffer, static_cast<std::size_t>(end - start), start);
        // A short or failed read leaves the log untouched, since the place to cut is then unknown.
        if (n != end - start) {
            return;
        }
        const char* last = nullptr;
        for (const char* p = buffer + n; p != buffer; --p) {
            if (p[-1] == '\n') {
                last = p;
                break;
            }
        }
        if (last != nullptr) {
            end = start + (last - buffer);
            break;
        }
        // When no block holds a newline, end reaches 0 and the whole file is one torn line, cut to
        // nothing.
        end = start;
    }
    if (end == st.st_size) {
        return;
    }
    if (::ftruncate(f.fd, end) == 0) {
        std::cerr << "standin-server: cut the torn last line of " << path << " (" << st.st_size - end
                  << " bytes of an interrupted write)\n";
    }
}

}  // namespace

// An empty folder_ is the mark of a store without a disk, tested first by Read, Write and Append.
// Without this case an empty root would become "/store".
GameStore::GameStore(std::string root) : folder_(root.empty() ? std::string() : Folder(root)) {}

std::string GameStore::Folder(const std::string& root) {
    return root + "/store";
}

std::string GameStore::Path(const std::string& name) const {
    return folder_ + "/" + name + std::string(kDocumentSuffix);
}

void GameStore::Tidy(const std::string& root) {
    if (root.empty()) {
        return;
    }
    const std::string folder = Folder(root);
    // Names are gathered first and the files changed after the walk, so the folder does not change
    // under the iterator. A folder that cannot be opened gives no names and so no work.
    std::vector<std::string> documents;
    std::vector<std::string> logs;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const std::size_t mark = name.find(kTemporaryMark); mark != std::string::npos) {
            // Cuts the temporary's name back to its document: in "mail.json.tmp-7" the mark is at
            // 4, and 4 + 5 characters give "mail.json".
            documents.push_back(folder + "/" + name.substr(0, mark + kDocumentSuffix.size()));
        } else if (name.size() > kLogSuffix.size() &&
                   name.compare(name.size() - kLogSuffix.size(), kLogSuffix.size(), kLogSuffix) == 0) {
            logs.push_back(folder + "/" + name);
        }
    }
    std::sort(documents.begin(), documents.end());
    // Several temporaries can belong to one document; it is handled once. std::unique drops only
    // neighbours, hence the sort before it.
    documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
    int removed = 0;
    for (const std::string& document : documents) {
        removed += engine::Files::RemoveStaleTemporaries(document);
    }
    if (removed > 0) {
        std::cerr << "standin-server: removed " << removed << " unfinished store write(s) from " << folder << "\n";
    }
    for (const std::string& log : logs) {
        CutTornLine(log);
    }
}

std::string GameStore::SetAside(const std::string& path) {
    // link() never replaces a name that is taken, so an earlier damaged file is never lost.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".damaged-" + std::to_string(n);
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // Until this unlink both names point at the same file. If the old name cannot be
            // removed, the new one is taken back and the document counts as not moved.
            if (::unlink(path.c_str()) != 0) {
                ::unlink(aside.c_str());
                return "";
            }
            return aside;
        }
        // Only a taken name is worth another number; other errors would meet the next one too.
        if (errno != EEXIST) {
            return "";
        }
    }
    return "";
}

VerumoFW::Json GameStore::Read(const std::string& name) const {
    if (folder_.empty()) {
        return VerumoFW::Json::object();
    }
    const std::string path = Path(name);
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere still counts as present. Only a
    // file that is really absent lifts the block here; other errors go on to ReadAll.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        blocked_.erase(name);
        return VerumoFW::Json::object();
    }
    const auto text = engine::Files::ReadAll(path);
    if (!text) {
        std::cerr << "standin-server: " << text.error() << "; the store file is not written over until it reads\n";
        blocked_.insert(name);
        return VerumoFW::Json::object();
    }
    // Documents keep outside values a few levels down, so they may nest a little deeper.
    auto parsed = engine::Json::Parse(text.value(), 2 * kMaxDepth);
    // Valid JSON of another kind, such as an array, is treated like text that does not parse,
    // because callers use the result as an object.
    if (parsed && parsed.value().is_object()) {
        blocked_.erase(name);
        return std::move(parsed).value();
    }
    const std::string why = parsed ? std::string("it holds no JSON object") : parsed.error();
    if (const std::string aside = SetAside(path); !aside.empty()) {
        std::cerr << "standin-server: the store file " << path << " does not parse (" << why << "); it is kept as "
                  << aside << " and " << name << " starts afresh\n";
        blocked_.erase(name);
    } else {
        std::cerr << "standin-server: the store file " << path << " does not parse (" << why
                  << ") and cannot be moved aside (" << std::strerror(errno) << "); it is not written over\n";
        blocked_.insert(name);
    }
    return VerumoFW::Json::object();
}

bool GameStore::Write(const std::string& name, const VerumoFW::Json& document) const {
    if (folder_.empty()) {
        return true;
    }
    if (blocked_.count(name) != 0) {
        std::cerr << "standin-server: " << Path(name) << " is not written over: it could not be read\n";
        return false;
    }
    if (const engine::Status made = engine::Files::CreateDirectories(folder_); !made) {
        std::cerr << "standin-server: " << made.error() << "\n";
        return false;
    }
    std::string text;
    // The text is complete before the file is touched, so a dump that throws leaves the old
    // document in place.
    try {
        text = document.dump(1);
    } catch (const VerumoFW::Json::exception& e) {
        std::cerr << "standin-server: " << Path(name) << " is not written: " << e.what() << "\n";
        return false;
    }
    const engine::Status written = engine::Files::WriteAtomic(Path(name), text);
    if (!written) {
        std::cerr << "standin-server: " << written.error() << "\n";
    }
    return written.ok();
}

bool GameStore::Append(const std::string& name, const std::vector<VerumoFW::Json>& entries) const {
    if (folder_.empty()) {
        return true;
    }
    // All lines are built before the log is opened: if the third entry cannot be dumped, the first
    // two are not written either. dump() without an indent keeps an entry on one line, which is
    // what lets CutTornLine take a newline as the end of an entry.
    std::string lines;
    try {
        for (const VerumoFW::Json& entry : entries) {
            lines += entry.dump();
            lines += '\n';
        }
    } catch (const VerumoFW::Json::exception& e) {
        std::cerr << "standin-server: the log " << name << " is not written: " << e.what() << "\n";
        return false;
    }
    if (const engine::Status made = engine::Files::CreateDirectories(folder_); !made) {
        std::cerr << "standin-server: " << made.error() << "\n";
        return false;
    }
    const std::string path = folder_ + "/" + name + std::string(kLogSuffix);
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0) {
        std::cerr << "standin-server: cannot open the log " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    if (!WriteAll(f.fd, lines) || ::fdatasync(f.fd) != 0) {
        std::cerr << "standin-server: cannot write the log " << path << ": " << std::strerror(errno) << "\n";
        // st_size was taken before the write. If 120 of 200 bytes reached a log of 300, it goes
        // back to 300, so no half line is left for the next append to join.
        if (::ftruncate(f.fd, st.st_size) != 0) {
            std::cerr << "standin-server: cannot take back the part written to " << path << "\n";
        }
        return false;
    }
    return true;
}

std::optional<std::int64_t> GameStore::TakeId(const std::string& series, std::int64_t floor) const {
    const std::string name = "ids-" + series;
    VerumoFW::Json ids = Read(name);
    // The larger of the two wins: a stored 8 with floor 5 gives 8 and records 9, while floor 12
    // gives 12 and records 13. Without a disk the result is simply floor, so the caller's own
    // count must move on.
    const std::int64_t id = std::max(floor, engine::Json::GetInt64(ids, "next", floor));
    ids["next"] = id + 1;
    // The number is given out only once its successor is recorded. A crash in between leaves a
    // gap, not a repeat.
    if (!Write(name, ids)) {
        return std::nullopt;
    }
    return id;
}

}  // namespace standin
