/*
 * Archives are built two ways, by the real writer and by hand in the fixture, then opened from a
 * file or from bytes and read entry by entry. Faults are sorted by where they must surface: a bad
 * name, a duplicate, an oversized claim or a broken directory fails the opening, while bad data
 * inside one entry fails just that entry's read. Results convert to bool, so each test checks
 * success before it takes the value or the error text.
 */
#include "engine/bundle/ZipArchive.h"

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/bundle/ZipWriter.h"
#include "tests/engine/base/TempDir.h"
#include "tests/engine/bundle/ZipFixture.h"

namespace {

using engine::ZipArchive;
using zipfixture::ZipBytes;

TEST(ZipArchive, WrittenArchiveReadsBackFromFileAndFromBytes) {
    TempDir dir;
    engine::ZipWriter writer;
    ASSERT_TRUE(writer.Add("assets/b.txt", std::string(5000, 'b')));
    // The explicit length matters: the literal starts with a NUL, so without it the string would
    // be empty.
    ASSERT_TRUE(writer.Add("assets/a/x.bin", std::string("\0\x01\x02", 3)));
    ASSERT_TRUE(writer.WriteFile(dir.File("t.zip")));

    auto fromFile = ZipArchive::OpenFile(dir.File("t.zip"));
    ASSERT_TRUE(fromFile) << fromFile.error();
    // The names come back sorted, not in the order in which they were added.
    EXPECT_EQ(fromFile.value()->entryNames(), (std::vector<std::string>{"assets/a/x.bin", "assets/b.txt"}));
    EXPECT_EQ(fromFile.value()->Read("assets/b.txt").value(), std::string(5000, 'b'));

    auto fromBytes = ZipArchive::OpenBytes(std::move(engine::Files::ReadAll(dir.File("t.zip"))).value(), "mem");
    ASSERT_TRUE(fromBytes) << fromBytes.error();
    EXPECT_EQ(fromBytes.value()->Read("assets/a/x.bin").value(), std::string("\0\x01\x02", 3));
    EXPECT_FALSE(fromBytes.value()->Read("assets/none"));
}

TEST(ZipArchive, WriterRefusesWhatAReaderWouldRefuse) {
    engine::ZipWriter writer;
    EXPECT_TRUE(writer.Add("assets/a.png", "x"));
    EXPECT_FALSE(writer.Add("assets/a.png", "y"));
    EXPECT_FALSE(writer.Add("../a.png", "y"));
    EXPECT_FALSE(writer.Add("assets/big", std::string(ZipArchive::kMaxEntryBytes + 1, '\0')));
    TempDir dir;
    // A writer without entries refuses to write, and the next check shows that it leaves no file
    // behind.
    EXPECT_FALSE(engine::ZipWriter().WriteFile(dir.File("empty.zip")));
    EXPECT_TRUE(dir.Names().empty());
}

// The name with \xE6\x98\x9F is valid UTF-8 and passes, while a lone \xff cannot occur in UTF-8
// and is refused. Backslashes, control characters, drive prefixes and empty path segments are
// refused too, not just "..".
TEST(ZipArchive, EntryNameSafety) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"assets/icons/star.png", true}, {"a", true}, {"assets/\xE6\x98\x9F.png", true},
        {"", false}, {"/etc/passwd", false}, {"../x", false}, {"assets/../../x", false},
        {"assets/./x", false}, {"assets//x", false}, {"assets/", false}, {"c:/x", false},
        {"assets\\..\\x", false}, {"assets/\x01", false}, {"assets/\xff.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZipArchive::IsSafeEntryName(c.name), c.safe) << c.name;
    }
}

TEST(ZipArchive, RefusesAWholeArchiveForOneBadEntry) {
    const struct {
        const char* what;
        // The oversized entry only claims its size in the headers; its data is the four bytes
        // "tiny", so the limit is tested without a huge buffer.
        zipfixture::Entry bad;
        const char* error;
    } cases[] = {
        {"climbing name", {"../../evil.png", "x"}, "unsafe entry name"},
        {"absolute name", {"/tmp/evil.png", "x"}, "unsafe entry name"},
        {"over the unpacked limit", {"assets/bomb.bin", "tiny", true, ZipArchive::kMaxEntryBytes + 1}, "limit"},
        {"twice", {"assets/ok.png", "again"}, ""},
    };
    for (const auto& c : cases) {
        // A good entry comes first, so the refusal shows that one bad entry is enough to reject
        // the whole archive.
        auto opened = ZipArchive::OpenBytes(ZipBytes({{"assets/ok.png", "fine"}, c.bad}), "fixture");
        ASSERT_FALSE(opened) << c.what;
        EXPECT_NE(opened.error().find(c.error), std::string::npos) << c.what << ": " << opened.error();
    }
    // At the limit itself the archive opens.
    EXPECT_TRUE(ZipArchive::OpenBytes(
        ZipBytes({{"assets/edge.bin", "tiny", true, ZipArchive::kMaxEntryBytes}}), "fixture"));
}

TEST(ZipArchive, DamageIsAnErrorNeverData) {
    const std::string good = ZipBytes({{"assets/a.txt", std::string(300, 'a')}, {"assets/b.txt", "bbbb", false}});
    ASSERT_TRUE(ZipArchive::OpenBytes(good, "good"));

    // A damaged directory: the archive does not open.
    for (const std::string& damaged : {good.substr(0, good.size() - 10), std::string("PK not a zip at all"),
                                       good.substr(0, 100), std::string()}) {
        // The end record is 22 bytes long, so cutting 10 bytes leaves it incomplete, and the cut
        // at 100 bytes loses it altogether.
        EXPECT_FALSE(ZipArchive::OpenBytes(damaged, "damaged")) << damaged.size() << " bytes";
    }
    // Damaged data behind an intact directory: the archive opens, the entry does not read.
    std::string flipped = good;
    // The local header has 30 fixed bytes and the name "assets/a.txt" has 12, so packed data
    // starts at offset 42 and this changes the byte at 45.
    flipped[30 + 12 + 3] ^= 0x55;  // inside the first entry's packed data
    auto opened = ZipArchive::OpenBytes(flipped, "flipped");
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_FALSE(opened.value()->Read("assets/a.txt"));
    // The neighbour is stored in its own bytes and still reads, so damage stays confined to one
    // entry.
    EXPECT_EQ(opened.value()->Read("assets/b.txt").value(), "bbbb");

    // A claimed size below the true one: the extra bytes are refused, not cut off silently.
    auto lying = ZipArchive::OpenBytes(ZipBytes({{"assets/l.txt", std::string(1000, 'l'), true, 10}}), "lying");
    ASSERT_TRUE(lying) << lying.error();
    EXPECT_FALSE(lying.value()->Read("assets/l.txt"));

    TempDir dir;
    EXPECT_FALSE(ZipArchive::OpenFile(dir.File("missing.zip")));
}

}  // namespace
