// assetpreview --out DIR [--assets DIR]: writes pictures of the pipe atlas and the UI sprites
// (boards at the game's cell sizes, the colour palette, the UI sheet) for looking at.
#include <cstdio>
#include <string>

#include "engine/base/Files.h"
#include "tools/assetpreview/BoardPreview.h"

int main(int argc, char** argv) {
    std::string assets = ASSETPREVIEW_ASSETS_DIR;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: assetpreview --out DIR [--assets DIR]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: assetpreview --out DIR [--assets DIR]\n");
        return 2;
    }
    if (engine::Status s = engine::Files::CreateDirectories(out); !s) {
        std::fprintf(stderr, "assetpreview: %s\n", s.error().c_str());
        return 1;
    }
    if (engine::Status s = assetpreview::WritePreviews(assets, out); !s) {
        std::fprintf(stderr, "assetpreview: %s\n", s.error().c_str());
        return 1;
    }
    std::printf("assetpreview: pictures written to %s\n", out.c_str());
    return 0;
}
