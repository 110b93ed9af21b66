// abpack: packs an asset bundle.
//   abpack --out FILE --root DIR PATH...
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/abpack/BundlePacker.h"

namespace {

// Returns 2 for a bad command line, where main returns 1 for a failed pack, so a calling script
// can tell them apart. The message is passed as an argument, not as the format, so a % in it
// prints unchanged.
int Usage(const std::string& error) {
    std::fprintf(stderr,
                 "abpack: %s\n"
                 "usage: abpack --out FILE --root DIR PATH...\n"
                 "  --out FILE  the bundle to write; replaced only when every file is packed\n"
                 "  --root DIR  the project folder the paths start from\n"
                 "  PATH        a file below DIR/assets/, such as assets/Sprites/Star.png; its entry\n"
                 "              is the path in lower case. The same files give the same bytes.\n",
                 error.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string root;
    std::vector<std::string> paths;
    // Options and paths may come in any order, and a repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" || arg == "--root") {
            // The value is the following argument; taking it also advances i, so the loop does not
            // read it again as a path.
            if (i + 1 >= argc) {
                return Usage(std::string(arg) + " needs a value");
            }
            (arg == "--out" ? out : root) = argv[++i];
        } else if (arg.starts_with("--")) {
            return Usage("unknown option \"" + std::string(arg) + "\"");
        } else {
            paths.emplace_back(arg);
        }
    }
    // An option given an empty value counts as missing.
    if (out.empty() || root.empty()) {
        return Usage("--out and --root are required");
    }
    if (paths.empty()) {
        return Usage("no paths to pack");
    }
    if (auto packed = BundlePacker::Pack(out, root, paths); !packed) {
        std::fprintf(stderr, "abpack: %s\n", packed.error().c_str());
        return 1;
    }
    return 0;
}
