/*
 * Turns the words after the program name into one AppOptions value or an error text. Parse walks
 * the words once from left to right: flags set a field directly, and an option with a value takes
 * the next word, checked by a helper where a number or a host and port is expected. The first bad
 * word ends the parse with a Failure, so the caller never gets half-read options. The four options
 * that choose what the run shows exclude one another; another option may be repeated, and its last
 * value counts.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace {

// from_chars stops at the first character that does not fit, so the text counts as a number only
// when ptr reaches end: "12" gives 12, while "12a" stops at the a and gives nothing. Empty text, a
// leading plus or space and a value too large for int are refused through ec, a negative value by
// the last test.
std::optional<int> ParseCount(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// A plain decimal number of seconds above zero, at most a day.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Written as !(value > 0.0) so that NaN, which from_chars can read, is refused too; infinity
    // falls to the upper bound.
    if (ec != std::errc() || ptr != end || !(value > 0.0) || value > 86400.0) {
        return std::nullopt;
    }
    return value;
}

// "HOST:PORT" with a plain host name or IPv4 address and a port from 1 to 65535.
bool IsHostAndPort(const std::string& text) {
    // The last colon splits the text, so an extra one stays in the host and fails the character
    // test: "a:b:80" has the host "a:b" and is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    const std::string host = text.substr(0, colon);
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    // An empty port, as in "host:", comes back from ParseCount as nothing; 0 and 65536 are numbers
    // but outside the range.
    std::optional<int> port = ParseCount(text.substr(colon + 1));
    return port && *port >= 1 && *port <= 65535;
}

}  // namespace

engine::Result<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                             const std::string& defaultAssets) {
    AppOptions options;
    options.assetsDir = defaultAssets;
    // Each of these picks what the run shows: a second one would silently win or be ignored.
    std::string startChoice;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--scene" || arg == "--gallery" || arg == "--gallery-page" || arg == "--gallery-list") {
            // startChoice keeps the first of the four that was seen: "--scene X --gallery" reports
            // "--scene and --gallery", and "--gallery --gallery" reports "--gallery twice".
            if (!startChoice.empty()) {
                return engine::Result<AppOptions>::Failure(
                    "only one of --scene, --gallery, --gallery-page and --gallery-list may be given, not " +
                    (startChoice == arg ? arg + " twice" : startChoice + " and " + arg));
            }
            startChoice = arg;
        }
        // Moves i on to the value, so the loop's next step starts after it and a value is not read
        // as an option, even if it begins with dashes. arg refers to the option's own element and
        // still names it afterwards.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--login") {
            options.login = true;
        } else if (arg == "--fps") {
            options.fps = true;
        } else if (arg == "--gallery") {
            options.scene = "Gallery";
        } else if (arg == "--gallery-list") {
            options.galleryList = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--frames" || arg == "--seconds" ||
                   arg == "--screenshot" ||
                   arg == "--autoplay" || arg == "--screenshot-dir" || arg == "--servers" ||
                   arg == "--scene" || arg == "--gallery-page") {
            std::optional<std::string> v = value();
            // An empty value is refused as well, since an empty dataDir, screenshot or servers
            // field means that the option was not given.
            if (!v || v->empty()) {
                return engine::Result<AppOptions>::Failure(arg + " needs a value");
            }
            if (arg == "--data-dir") {
                options.dataDir = *v;
            } else if (arg == "--assets") {
                options.assetsDir = *v;
            } else if (arg == "--screenshot") {
                options.screenshot = *v;
            } else if (arg == "--scene") {
                options.scene = *v;
            } else if (arg == "--gallery-page") {
                options.galleryPage = *v;
            } else if (arg == "--screenshot-dir") {
                options.screenshotDir = *v;
            } else if (arg == "--servers") {
                if (!IsHostAndPort(*v)) {
                    return engine::Result<AppOptions>::Failure("--servers needs HOST:PORT, not \"" + *v +
                                                               "\"");
                }
                options.servers = *v;
            } else if (arg == "--seconds") {
                std::optional<double> s = ParseSeconds(*v);
                if (!s) {
                    return engine::Result<AppOptions>::Failure(
                        "--seconds needs a number of seconds above 0 (at most 86400), not \"" + *v + "\"");
                }
                options.seconds = *s;
            } else if (arg == "--autoplay") {
                std::optional<int> n = ParseCount(*v);
                // 0 is the field's default for no autoplay, so the option itself starts at 1.
                if (!n || *n < 1) {
                    return engine::Result<AppOptions>::Failure(
                        "--autoplay needs a number of levels of at least 1, not \"" + *v + "\"");
                }
                options.autoplay = *n;
            } else {
                // Whatever name is left lands here and is read as --frames, so a name added to the
                // list above needs its own branch before this one. 0 is accepted.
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

// Nothing ties this text to Parse, so a change to an option has to be made in both.
std::string AppOptions::Usage() {
    return "usage: pipe-puzzle [--data-dir DIR] [--assets DIR] [--headless] [--frames N] [--seconds S]\n"
           "                   [--screenshot FILE]\n"
           "                   [--autoplay N [--screenshot-dir DIR]] [--servers HOST:PORT]\n"
           "                   [--scene NAME] [--login] [--fps] [--gallery | --gallery-page NAME | --gallery-list]\n"
           "  --data-dir DIR     folder of the player's saved files\n"
           "  --assets DIR       folder of the game's assets\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames (headless: as fast as the machine goes)\n"
           "  --seconds S        stop after S seconds of real time; headless frames then keep\n"
           "                     real time, one per 1/60 s, like the window's\n"
           "  --screenshot FILE  write the last frame as PNG\n"
           "  --autoplay N       play N levels by itself along their solutions, then quit\n"
           "  --screenshot-dir DIR  with --autoplay: write level-NNNN.png of each solved board\n"
           "  --servers HOST:PORT   send every game and SDK server request to this server\n"
           "                        (the loopback stand-in, tools/standin-server)\n"
           "  --scene NAME       start with this scene instead of the game (\"Main\"): a developer\n"
           "                     screen such as UIEditor, SaveFile or demoLogin\n"
           "  --login            after the first frame, log in through the SDK and the game\n"
           "                     servers (with --servers: the stand-in)\n"
           "  --fps              a debug run: the frame-rate overlay over any scene\n"
           "  --gallery          start with the widget gallery's page list\n"
           "  --gallery-page NAME  start with one page of the widget gallery\n"
           "  --gallery-list     print the gallery's page names, one a line, and exit\n";
}
