/*
 * Takes a list of paths through three stages: EntryName judges each one as text alone, Collect
 * resolves it on disk against the root, and the bytes then go into a zip writer under the entry
 * name. Pack asks for the output to be written only after Collect has succeeded for the whole
 * list. Failures come back as Result or Status values carrying a message, and the first one ends
 * the run.
 */
#include "tools/abpack/BundlePacker.h"

#include <algorithm>

#include "engine/base/Files.h"
#include "engine/bundle/ZipArchive.h"

engine::Result<std::string> BundlePacker::EntryName(std::string_view path) {
    using R = engine::Result<std::string>;
    const std::string text(path);
    const std::filesystem::path p(text);
    if (text.empty()) {
        return R::Failure("an empty path");
    }
    // On Windows "/x" and "C:x" are not absolute, yet joining them to the root would still leave
    // it, so root directory and root name are tested as well.
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name()) {
        return R::Failure("'" + text + "' is absolute; give paths relative to --root");
    }
    // Tested before normalising, which would fold "assets/../assets/a.png" into "assets/a.png" and
    // hide the "..".
    if (std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; })) {
        return R::Failure("'" + text + "' climbs out of --root with \"..\"");
    }
    // "assets/./Sprites//Star.png" becomes "assets/Sprites/Star.png" here, with forward slashes on
    // every platform, and "assets/sprites/star.png" after the next step.
    std::string name = p.lexically_normal().generic_string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    // The prefix is compared after lower-casing, so "Assets/a.png" is accepted too.
    if (!name.starts_with("assets/") || !engine::ZipArchive::IsSafeEntryName(name)) {
        return R::Failure("'" + text + "' is not a file path below assets/");
    }
    return name;
}

engine::Result<engine::ZipWriter> BundlePacker::Collect(const std::filesystem::path& root,
                                                         const std::vector<std::string>& paths) {
    using R = engine::Result<engine::ZipWriter>;
    if (paths.empty()) {
        return R::Failure("no paths to pack");
    }
    std::error_code ec;
    // The root must exist. Its links are resolved because the files below are resolved too, and
    // the two are compared part by part.
    const std::filesystem::path base = std::filesystem::canonical(root, ec);
    if (ec) {
        return R::Failure("cannot use --root '" + root.string() + "': " + ec.message());
    }
    engine::ZipWriter writer;
    for (const auto& path : paths) {
        auto name = EntryName(path);
        if (!name) {
            return R::Failure(name.error());
        }
        // Links are followed, but only to files inside the tree: a bundle never carries a file
        // from elsewhere on the machine.
        const std::filesystem::path file = std::filesystem::canonical(root / path, ec);
        if (ec) {
            return R::Failure("'" + path + "': " + ec.message());
        }
        // With base /p, /p/assets/a.png gives "assets/a.png" and /q/a.png gives "../q/a.png". The
        // result is empty when no relative path exists, as between two Windows drives.
        const std::filesystem::path inside = file.lexically_relative(base);
        if (inside.empty() || *inside.begin() == "..") {
            return R::Failure("'" + path + "' leads outside --root, to '" + file.string() + "'");
        }
        // Measured before reading, so an oversized file is refused without being loaded.
        if (const std::uintmax_t size = std::filesystem::file_size(file, ec);
            !ec && size > engine::ZipArchive::kMaxEntryBytes) {
            return R::Failure("'" + path + "' has " + std::to_string(size) + " bytes, more than the limit of " +
                              std::to_string(engine::ZipArchive::kMaxEntryBytes));
        }
        auto bytes = engine::Files::ReadAll(file.string());
        if (!bytes) {
            return R::Failure("'" + path + "': " + bytes.error());
        }
        // The entry gets the lower-case name, while the file was opened by the path as typed,
        // which matters on case-sensitive file systems.
        if (auto added = writer.Add(name.value(), std::move(bytes).value()); !added) {
            return R::Failure("'" + path + "': " + added.error());
        }
    }
    return writer;
}

engine::Status BundlePacker::Pack(const std::filesystem::path& out, const std::filesystem::path& root,
                                  const std::vector<std::string>& paths) {
    auto writer = Collect(root, paths);
    if (!writer) {
        return engine::Status::Failure(writer.error());
    }
    return writer.value().WriteFile(out);
}
