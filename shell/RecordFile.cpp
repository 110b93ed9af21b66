/*
 * Moves whole files between disk and memory for the Save and Load templates. Write clears leftover
 * temporaries, moves an unreadable occupant aside and then replaces the file, in that order, and
 * stops before replacing when the move fails. Read gives nullopt both for a missing and for an
 * unreadable file; only the log tells them apart. KeepAside writes a copy and leaves the original
 * in place.
 */
#include "shell/RecordFile.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Files.h"

namespace {

std::string FullPath(const std::string& path) {
    std::error_code ec;
    // Used for the log only, so a failure falls back to the path as given. The normal form drops
    // dot parts by text alone: "/a/./b/../c" becomes "/a/c".
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

bool RecordFile::Write(const std::string& path, std::string_view bytes) {
    if (int stale = engine::Files::RemoveStaleTemporaries(path); stale > 0) {
        engine::Log::Warning("Removed " + std::to_string(stale) + " unfinished earlier save(s) of " + path);
    }
    if (!SetAsideUnreadable(path)) {
        return false;
    }
    engine::Status status = engine::Files::WriteAtomic(path, bytes);
    if (!status) {
        engine::Log::Error("Cannot save " + path + ": " + status.error());
        return false;
    }
    engine::Log::Info(FullPath(path));
    return true;
}

bool RecordFile::SetAsideUnreadable(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as something there and goes
    // on to the read.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        return true;
    }
    engine::Result<std::string> bytes = engine::Files::ReadAll(path);
    if (bytes) {
        return true;  // a readable file, replaced as usual
    }
    const std::string aside = path + ".damaged";
    // Renaming moves the entry itself without reading it, which also suits a folder or a dangling
    // link. Success clears ec, so a code left by the status call is not taken for a failure here.
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::Log::Error("Cannot save " + path + ": what is there cannot be read (" + bytes.error() +
                           ") nor moved aside to " + aside + " (" + ec.message() + "); it is left as it is");
        return false;
    }
    engine::Log::Warning("The unreadable " + path + " (" + bytes.error() + ") is kept as " + aside);
    return true;
}

std::optional<std::string> RecordFile::Read(const std::string& path) {
    // Only a path with nothing at all there is "no file"; anything else that cannot be read
    // (a folder, a dangling link, no permission) is an error worth logging.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    engine::Result<std::string> bytes = engine::Files::ReadAll(path);
    if (!bytes) {
        engine::Log::Error("Cannot load " + path + ": " + bytes.error());
        return std::nullopt;
    }
    return std::move(bytes).value();
}

void RecordFile::KeepAside(const std::string& path, std::string_view bytes) {
    const std::string aside = path + ".damaged";
    engine::Status status = engine::Files::WriteAtomic(aside, bytes);
    if (status) {
        engine::Log::Warning("The unreadable file is kept as " + aside);
    } else {
        engine::Log::Error("Cannot keep the unreadable file as " + aside + ": " + status.error());
    }
}
