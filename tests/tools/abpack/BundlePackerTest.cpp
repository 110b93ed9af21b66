/*
 * Packs small source trees into bundles and reads them back, to check entry names, reproducible
 * bytes and refusals. EntryName is tested alone on path strings, while the Packing tests run Pack
 * on real files from one temporary directory into another. Bundles that should succeed are opened
 * with ZipArchive, so names and contents are checked through the reader as well as the writer.
 * Refused calls must leave the output directory as it was.
 */
#include "tools/abpack/BundlePacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/bundle/ZipArchive.h"
#include "tests/engine/base/TempDir.h"

namespace {

TEST(BundlePacker, EntryNames) {
    const struct {
        const char* path;
        const char* entry;  // nullptr: refused
    } cases[] = {
        {"assets/Icons/Star.png", "assets/icons/star.png"},
        {"assets/./UI//Panel.PNG", "assets/ui/panel.png"},
        {"Assets/Data/Level.json", "assets/data/level.json"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../assets/x.png", nullptr},
        {"assets/../../x.png", nullptr},
        {"assets/a/../b.png", nullptr},
        {"sprites/x.png", nullptr},
        {"assets", nullptr},
        {"assets/", nullptr},
    };
    // Accepted paths are lowercased and lose "." segments and doubled slashes, so
    // "assets/./UI//Panel.PNG" becomes "assets/ui/panel.png". A ".." is refused even where it
    // would stay under assets, as in "assets/a/../b.png", and so is the bare folder name.
    for (const auto& c : cases) {
        auto name = BundlePacker::EntryName(c.path);
        if (c.entry == nullptr) {
            EXPECT_FALSE(name) << c.path << " -> " << (name ? name.value() : "");
        } else {
            ASSERT_TRUE(name) << c.path << ": " << name.error();
            EXPECT_EQ(name.value(), c.entry);
        }
    }
}

// Sources live under root_ and bundles go to out_. Keeping them apart lets a test compare
// out_.Names() with exactly the files it expects Pack to leave.
class Packing : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.File("assets/Icons"));
        ASSERT_TRUE(engine::Files::WriteAtomic(root_.File("assets/Icons/Star.png"), std::string(2000, 's')));
        ASSERT_TRUE(engine::Files::WriteAtomic(root_.File("assets/Icons/Moon.png"), "moon"));
        ASSERT_TRUE(engine::Files::WriteAtomic(root_.File("assets/Panel.json"), "{}"));
    }
    std::string Pack(const std::vector<std::string>& paths, const std::string& out) {
        auto packed = BundlePacker::Pack(out, root_.path(), paths);
        EXPECT_TRUE(packed) << packed.error();
        // An unreadable bundle comes back as an empty string, so a caller comparing two results
        // must also check that they are not empty.
        return engine::Files::ReadAll(out).value_or("");
    }
    TempDir root_;
    TempDir out_;
};

TEST_F(Packing, SameFilesGiveSameBytesWhateverTheOrderOrFileTimes) {
    const std::string first =
        Pack({"assets/Icons/Star.png", "assets/Icons/Moon.png", "assets/Panel.json"}, out_.File("a.ab"));
    // Moves one source's file time two days back between the two runs; a bundle that stored file
    // times would now differ.
    std::filesystem::last_write_time(root_.File("assets/Icons/Star.png"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    const std::string second =
        Pack({"assets/Panel.json", "assets/Icons/Moon.png", "assets/Icons/Star.png"}, out_.File("b.ab"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    auto bundle = engine::ZipArchive::OpenFile(out_.File("a.ab"));
    ASSERT_TRUE(bundle) << bundle.error();
    // Entries are in name order, moon before star, although the first call listed star first.
    EXPECT_EQ(bundle.value()->entryNames(),
              (std::vector<std::string>{"assets/icons/moon.png", "assets/icons/star.png", "assets/panel.json"}));
    EXPECT_EQ(bundle.value()->Read("assets/icons/star.png").value(), std::string(2000, 's'));
}

TEST_F(Packing, ARefusedPathLeavesTheOldBundleAlone) {
    const std::string out = out_.File("keep.ab");
    const std::string before = Pack({"assets/Panel.json"}, out);
    // A link out of the tree, to a file beside the bundle.
    ASSERT_TRUE(engine::Files::WriteAtomic(out_.File("private.txt"), "not for the bundle"));
    std::filesystem::create_symlink(out_.File("private.txt"), root_.File("assets/Link.png"));
    // Most lists start with a good path, so the refusal has to cover the whole call and not just
    // skip the bad entry. The pair differing only in case maps to one entry name,
    // "assets/icons/star.png".
    const std::vector<std::string> refused[] = {
        {"assets/Icons/Star.png", "assets/Link.png"},
        {"assets/Icons/Star.png", "assets/icons/star.png"},  // one entry twice
        {"assets/Icons/Star.png", "../outside.png"},
        {"assets/Icons/Star.png", root_.File("assets/Panel.json")},  // absolute
        {"assets/Icons/Missing.png"},
        {},
    };
    for (const auto& paths : refused) {
        EXPECT_FALSE(BundlePacker::Pack(out, root_.path(), paths)) << (paths.empty() ? "none" : paths.back());
        EXPECT_EQ(engine::Files::ReadAll(out).value(), before);
    }
    // Exactly the two files put there remain, so a refused call leaves no partial or temporary
    // file behind either.
    EXPECT_EQ(out_.Names(), (std::vector<std::string>{"keep.ab", "private.txt"}));
}

TEST_F(Packing, LinksInsideTheTreeArePackedUnderTheirOwnName) {
    // A relative link target is resolved from the link's own folder, here assets. The entry takes
    // its name from the link and its bytes from the target.
    std::filesystem::create_symlink("Icons/Moon.png", root_.File("assets/Alias.png"));
    Pack({"assets/Alias.png"}, out_.File("alias.ab"));
    auto bundle = engine::ZipArchive::OpenFile(out_.File("alias.ab"));
    ASSERT_TRUE(bundle) << bundle.error();
    EXPECT_EQ(bundle.value()->Read("assets/alias.png").value(), "moon");
}

// Bytes this process has read from files so far.
std::uint64_t BytesRead() {
    // Linux lists its I/O counters here as "name: value" pairs; rchar counts the bytes returned by
    // read calls, whether or not they came from the disk cache.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

TEST_F(Packing, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    const std::string big = root_.File("assets/Big.png");
    { std::ofstream{big}; }
    // One byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(big, engine::ZipArchive::kMaxEntryBytes + 1);  // sparse: no disk used
    const std::uint64_t before = BytesRead();
    auto packed = BundlePacker::Pack(out_.File("big.ab"), root_.path(), {"assets/Big.png"});
    EXPECT_FALSE(packed);
    // The 1 MiB allowance leaves room for small unrelated reads, such as those of /proc/self/io
    // itself, which the counter includes.
    EXPECT_LT(BytesRead() - before, std::uint64_t{1} << 20);
    EXPECT_TRUE(out_.Names().empty());
}

}  // namespace
