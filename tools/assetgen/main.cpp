// Writes the game's generated art and sounds below an assets folder:
//   assetgen [--check] <assets-dir>
// --check writes nothing and fails when a file there differs from what would be generated.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Files.h"
#include "tools/assetgen/Outputs.h"

// Builds all outputs in memory before looking at the folder, so a failed build leaves the files
// untouched, then goes through them once to compare or to write. The exit code is 0 for success, 1
// for a failed build, write or comparison and 2 for wrong usage.
int main(int argc, char** argv) {
    bool check = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (dir.empty()) {
            dir = argv[i];
        } else {
            // A second path makes the call ambiguous, so it is treated like a missing one.
            dir.clear();
            break;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: assetgen [--check] <assets-dir>\n");
        return 2;
    }
    assetgen::Outputs out;
    std::string error;
    if (!assetgen::BuildAll(out, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    int differing = 0;
    for (const auto& [rel, bytes] : out) {
        const std::filesystem::path file = std::filesystem::path(dir) / rel;
        if (check) {
            auto old = engine::Files::ReadAll(file.string());
            // A file that cannot be read counts as differing. The loop goes on, so one run lists
            // every difference.
            if (!old || old.value() != bytes) {
                std::fprintf(stderr, "assetgen: %s differs\n", file.string().c_str());
                ++differing;
            }
            continue;
        }
        if (auto s = engine::Files::CreateDirectories(file.parent_path().string()); !s) {
            std::fprintf(stderr, "assetgen: %s\n", s.error().c_str());
            return 1;
        }
        if (auto s = engine::Files::WriteAtomic(file.string(), bytes); !s) {
            std::fprintf(stderr, "assetgen: %s\n", s.error().c_str());
            return 1;
        }
        // Assets are shared files, readable by everyone.
        std::error_code ec;
        // With the error code passed in, a failure to set the mode does not throw and does not
        // stop the run.
        std::filesystem::permissions(file, std::filesystem::perms(0644), ec);
    }
    if (check && differing > 0) {
        return 1;
    }
    std::printf("assetgen: %zu files %s\n", out.size(), check ? "up to date" : "written");
    return 0;
}
