#include "app/AppOptions.h"

#include <charconv>

namespace {

std::optional<int> ParseCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

engine::Result<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                             const std::string& defaultAssets) {
    AppOptions options;
    options.assetsDir = defaultAssets;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--frames" || arg == "--screenshot") {
            std::optional<std::string> v = value();
            if (!v || v->empty()) {
                return engine::Result<AppOptions>::Failure(arg + " needs a value");
            }
            if (arg == "--data-dir") {
                options.dataDir = *v;
            } else if (arg == "--assets") {
                options.assetsDir = *v;
            } else if (arg == "--screenshot") {
                options.screenshot = *v;
            } else {
                std::optional<int> n = ParseCount(*v);
                if (!n) {
                    return engine::Result<AppOptions>::Failure(
                        "--frames needs a whole number of frames, not \"" + *v + "\"");
                }
                options.frames = *n;
            }
        } else {
            return engine::Result<AppOptions>::Failure("unknown option \"" + arg + "\"");
        }
    }
    return options;
}

std::string AppOptions::Usage() {
    return "usage: pipe-puzzle [--data-dir DIR] [--assets DIR] [--headless] [--frames N] [--screenshot "
           "FILE]\n"
           "  --data-dir DIR     folder of the player's saved files\n"
           "  --assets DIR       folder of the game's assets\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write the last frame as PNG\n";
}
