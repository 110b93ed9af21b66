#include "engine/base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

std::string ErrnoText(std::string_view what, const std::string& path, int err) {
    return std::string(what) + " '" + path + "': " + std::strerror(err);
}

// Closes the descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// WriteAtomic's temporary for `path`: the name, this suffix, then mkstemp's six characters.
constexpr std::string_view kTemporarySuffix = ".tmp-";
constexpr std::size_t kTemporaryRandomChars = 6;

std::string FolderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

Result<std::string> Files::ReadAll(const std::string& path) {
    // Only regular files are opened: opening a FIFO waits for a writer, a device may act on it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return Result<std::string>::Failure(ErrnoText("cannot open", path, errno));
    }
    auto notRegular = [&path](mode_t mode) {
        return Result<std::string>::Failure("cannot read '" + path + "': " +
                                            (S_ISDIR(mode) ? "it is a folder" : "it is not a regular file"));
    };
    if (!S_ISREG(st.st_mode)) {
        return notRegular(st.st_mode);
    }
    // Non-blocking, in case something else took the name since the check.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0) {
        return Result<std::string>::Failure(ErrnoText("cannot open", path, errno));
    }
    if (::fstat(f.fd, &st) != 0) {
        return Result<std::string>::Failure(ErrnoText("cannot read", path, errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return notRegular(st.st_mode);
    }
    std::string data;
    // The size may still change while reading; it only saves growing the text step by step.
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Result<std::string>::Failure(ErrnoText("cannot read", path, errno));
        }
        if (n == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

Status Files::WriteAtomic(const std::string& path, std::string_view data, Durability durability) {
    const bool durable = durability == Durability::Durable;
    if (path.empty()) {
        return Status::Failure("cannot write a file without a name");
    }
    std::string folder = FolderOf(path);
    std::string pattern = path + std::string(kTemporarySuffix) + std::string(kTemporaryRandomChars, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd f{::mkostemp(name.data(), O_CLOEXEC)};
    if (f.fd < 0) {
        return Status::Failure(ErrnoText("cannot create a temporary file for", path, errno));
    }
    std::string temp(name.data());
    auto fail = [&](std::string_view what) {
        int err = errno;
        ::close(f.release());
        ::unlink(temp.c_str());
        return Status::Failure(ErrnoText(what, path, err));
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(f.fd, old.st_mode & 07777);  // best effort: a replaced file keeps its access
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(f.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (durable && ::fsync(f.fd) != 0) {
        return fail("cannot flush");
    }
    if (::close(f.release()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Status::Failure(ErrnoText("cannot close", path, err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Status::Failure(ErrnoText("cannot replace", path, err));
    }
    if (!durable) {
        return Status::Ok();
    }
    // Make the new name itself durable; the content is already safe, so a failure here is not
    // reported.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        ::fsync(dir.fd);
    }
    return Status::Ok();
}

int Files::RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + std::string(kTemporarySuffix);
    auto isTemporary = [&prefix](const std::string& name) {
        if (name.size() != prefix.size() + kTemporaryRandomChars || name.compare(0, prefix.size(), prefix) != 0) {
            return false;
        }
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
                return false;
            }
        }
        return true;
    };
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(path), ec);
    int removed = 0;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        std::error_code removeError;
        if (isTemporary(entry.filename().string()) && !it->is_directory(removeError) &&
            std::filesystem::remove(entry, removeError)) {
            ++removed;
        }
    }
    return removed;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Status Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return Status::Failure(ErrnoText("cannot delete", path, errno));
    }
    return Status::Ok();
}

Status Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        return Status::Failure("cannot create the folder '" + path +
                               "': " + (ec ? ec.message() : std::string("a file is in the way")));
    }
    return Status::Ok();
}

}  // namespace engine
