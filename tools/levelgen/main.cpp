// levelgen: writes the game's level file.
//   levelgen --out assets/Data/LevelConfig.txt [--seed N] [--count N]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/base/Files.h"
#include "tools/levelgen/LevelFile.h"

namespace {

// Returns 2 so that main can end with it directly; a failure to generate or write the levels ends
// with 1 instead, which lets a script tell a wrong command line from a failed run.
int Usage(const std::string& error) {
    std::fprintf(stderr,
                 "levelgen: %s\n"
                 "usage: levelgen --out FILE [--seed N] [--count N]\n"
                 "  --seed N   seed of the generator, 0..4294967295 (default %u)\n"
                 "  --count N  number of levels, 1..%d (default %d)\n"
                 "  --out FILE the level file to write; it is replaced only when every level is made\n",
                 error.c_str(), LevelFile::kDefaultSeed, LevelFile::kLargestCount, LevelFile::kDefaultCount);
    return 2;
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
    // from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus sign
    // either. A number too large for T comes back as an error: 4294967296 fails for the 32-bit
    // seed.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. By then value
    // has already been set, so callers must not use it after false.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = LevelFile::kDefaultSeed;
    int count = LevelFile::kDefaultCount;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option != "--seed" && option != "--count" && option != "--out") {
            return Usage("unknown option \"" + std::string(option) + "\"");
        }
        // The known options all take a value, so one check here serves them before argv is read
        // further.
        if (i + 1 >= argc) {
            return Usage(std::string(option) + " needs a value");
        }
        const std::string_view value = argv[++i];
        if (option == "--seed" && !ParseNumber(value, seed)) {
            return Usage("--seed \"" + std::string(value) + "\" is not a number from 0 to 4294967295");
        }
        // The range is tested only after the parse succeeded. A repeated option overwrites the
        // earlier one.
        if (option == "--count" &&
            (!ParseNumber(value, count) || count < 1 || count > LevelFile::kLargestCount)) {
            return Usage("--count \"" + std::string(value) + "\" is not a number from 1 to " +
                         std::to_string(LevelFile::kLargestCount));
        }
        if (option == "--out") {
            out = value;
        }
    }
    if (out.empty()) {
        return Usage("--out is required");
    }

    // The whole text is built in memory before out is touched, so a failure here leaves an
    // existing level file as it was. Progress goes to stderr.
    engine::Result<std::string> text = LevelFile::Generate(seed, count, [count](int done) {
        {
            std::fprintf(stderr, "levelgen: %d / %d levels\n", done, count);
        }
    });
    if (!text) {
        std::fprintf(stderr, "levelgen: %s; %s left unchanged\n", text.error().c_str(), out.c_str());
        return 1;
    }
    engine::Status written = engine::Files::WriteAtomic(out, text.value());
    if (!written) {
        std::fprintf(stderr, "levelgen: cannot write %s: %s\n", out.c_str(), written.error().c_str());
        return 1;
    }
    std::fprintf(stderr, "levelgen: wrote %d levels to %s (seed %u)\n", count, out.c_str(), seed);
    return 0;
}
