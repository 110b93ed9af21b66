// A plain driver for the fuzz targets when libFuzzer is not used (any compiler): replays every
// file of the seed corpus folders, then a fixed number of seeded mutations of them. Same seed,
// same inputs, so a failure found in CI replays on any machine.
//   fuzz_x [--runs N] [--seed S] [--max-len BYTES] CORPUS_DIR...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that matter to the loaders' grammars: JSON punctuation, digits, line breaks, signs.
constexpr char kTokens[] = "{}[]\":,-0123456789 \n\r\\.eE";

// The end (one past) of the balanced {...} or [...] that starts at `from`, minding strings;
// `from` when it is not balanced.
std::size_t BalancedEnd(const Bytes& b, std::size_t from) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = from; i < b.size(); ++i) {
        const char c = static_cast<char>(b[i]);
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return from;
}

std::vector<std::size_t> Positions(const Bytes& b, char a, char z = 0) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] == static_cast<std::uint8_t>(a) || (z != 0 && b[i] == static_cast<std::uint8_t>(z))) {
            at.push_back(i);
        }
    }
    return at;
}

// Structure-keeping changes for JSON-like inputs: a whole object or list of some corpus entry is
// put at the start of a list here, or a string here takes the text of a string there. Most such
// inputs still parse, so they reach the code behind the parser.
bool MutateStructure(const std::vector<Bytes>& corpus, Bytes& input, std::mt19937_64& rng) {
    auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const Bytes& other = corpus[below(corpus.size())];
    if (rng() % 2 == 0) {
        const auto lists = Positions(input, '[');
        const auto starts = Positions(other, '{', '[');
        if (lists.empty() || starts.empty()) {
            return false;
        }
        const std::size_t from = starts[below(starts.size())];
        const std::size_t end = BalancedEnd(other, from);
        if (end == from) {
            return false;
        }
        const std::size_t at = lists[below(lists.size())] + 1;
        const bool emptyList = at < input.size() && input[at] == ']';
        Bytes piece(other.begin() + static_cast<std::ptrdiff_t>(from), other.begin() + static_cast<std::ptrdiff_t>(end));
        if (!emptyList) {
            piece.push_back(',');
        }
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
        return true;
    }
    const auto here = Positions(input, '"');
    const auto there = Positions(other, '"');
    if (here.size() < 2 || there.size() < 2) {
        return false;
    }
    const std::size_t i = below(here.size() - 1);
    const std::size_t j = below(there.size() - 1);
    Bytes text(other.begin() + static_cast<std::ptrdiff_t>(there[j] + 1),
               other.begin() + static_cast<std::ptrdiff_t>(there[j + 1]));
    input.erase(input.begin() + static_cast<std::ptrdiff_t>(here[i] + 1),
                input.begin() + static_cast<std::ptrdiff_t>(here[i + 1]));
    input.insert(input.begin() + static_cast<std::ptrdiff_t>(here[i] + 1), text.begin(), text.end());
    return true;
}

Bytes Mutate(const std::vector<Bytes>& corpus, Bytes input, std::mt19937_64& rng, std::size_t maxLen) {
    auto below = [&rng](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
    if (rng() % 2 == 0 && MutateStructure(corpus, input, rng)) {
        return input.size() > maxLen ? Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(maxLen))
                                     : input;
    }
    const int steps = 1 + static_cast<int>(below(4));
    for (int s = 0; s < steps; ++s) {
        switch (below(7)) {
            case 0:  // flip a bit
                if (!input.empty()) {
                    input[below(input.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                }
                break;
            case 1:  // any byte
                if (!input.empty()) {
                    input[below(input.size())] = static_cast<std::uint8_t>(rng());
                }
                break;
            case 2:  // insert a grammar byte
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)),
                             static_cast<std::uint8_t>(kTokens[below(sizeof kTokens - 1)]));
                break;
            case 3: {  // delete a run
                if (input.empty()) {
                    break;
                }
                const std::size_t at = below(input.size());
                const std::size_t n = 1 + below(std::min<std::size_t>(16, input.size() - at));
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 4: {  // repeat a run
                if (input.empty()) {
                    break;
                }
                const std::size_t at = below(input.size());
                const std::size_t n = 1 + below(std::min<std::size_t>(64, input.size() - at));
                Bytes run(input.begin() + static_cast<std::ptrdiff_t>(at),
                          input.begin() + static_cast<std::ptrdiff_t>(at + n));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(below(input.size() + 1)), run.begin(),
                             run.end());
                break;
            }
            case 5: {  // splice with another corpus entry
                const Bytes& other = corpus[below(corpus.size())];
                if (other.empty()) {
                    break;
                }
                const std::size_t cut = below(input.size() + 1);
                const std::size_t from = below(other.size());
                input.resize(cut);
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
            default:  // truncate
                input.resize(below(input.size() + 1));
                break;
        }
    }
    if (input.size() > maxLen) {
        input.resize(maxLen);
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    std::uint64_t seed = 1;
    std::size_t maxLen = 64 * 1024;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--seed" || arg == "--max-len") && i + 1 < argc) {
            const unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
            if (arg == "--runs") {
                runs = static_cast<long>(value);
            } else if (arg == "--seed") {
                seed = value;
            } else {
                maxLen = static_cast<std::size_t>(value);
            }
        } else {
            folders.emplace_back(arg);
        }
    }
    std::vector<Bytes> corpus;
    for (const auto& folder : folders) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        if (ec) {
            std::fprintf(stderr, "cannot read the corpus folder %s: %s\n", folder.c_str(), ec.message().c_str());
            return 2;
        }
        std::sort(files.begin(), files.end());  // a fixed order: the run depends on the seed only
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (corpus.empty()) {
        corpus.emplace_back();
    }
    for (const Bytes& input : corpus) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::mt19937_64 rng(seed);
    Bytes last = corpus.front();
    for (long i = 0; i < runs; ++i) {
        // Mostly fresh mutations of a seed, sometimes a mutation of the last input (deeper changes).
        const Bytes& base = rng() % 4 == 0 ? last : corpus[rng() % corpus.size()];
        last = Mutate(corpus, base, rng, maxLen);
        LLVMFuzzerTestOneInput(last.data(), last.size());
    }
    std::fprintf(stderr, "%zu seeds and %ld mutations ran\n", corpus.size(), runs);
    return 0;
}
