/*
 * Checks reading, atomic replacement, lookup and deletion of whole files in a real temporary
 * folder. The write tests look at the folder's listing as well as the file's content, so a
 * leftover temporary file is caught along with a damaged target. Starting files are mostly made by
 * Put, which does not depend on the class under test. Tests where durability could matter run once
 * for each kind.
 */
#include "engine/base/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/base/TempDir.h"

using engine::Files;

namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once.
void Put(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Either durability: it only decides whether the disk is waited for.
constexpr Files::Durability kDurabilities[] = {Files::Durability::Durable, Files::Durability::Replaced};

TEST(FilesTest, WriteThenReadGivesTheSameBytes) {
    for (Files::Durability durability : kDurabilities) {
        SCOPED_TRACE(durability == Files::Durability::Durable ? "durable" : "replaced");
        TempDir dir;
        std::string path = dir.File("data.bin");
        // The length is given because the text holds a zero byte; the other bytes would show any
        // change of encoding or line ends.
        std::string bytes("a\0b\xff\n", 5);
        ASSERT_TRUE(Files::WriteAtomic(path, bytes, durability).ok());
        auto read = Files::ReadAll(path);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value(), bytes);

        ASSERT_TRUE(Files::WriteAtomic(path, "", durability).ok());  // replacing with nothing
        EXPECT_EQ(Files::ReadAll(path).value(), "");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.bin"}) << "a temporary file was left behind";
    }
}

TEST(FilesTest, ReplacedFileKeepsItsAccessMode) {
    TempDir dir;
    std::string path = dir.File("shared.txt");
    // The mode is set with chmod after creation, as the umask could alter a mode given at
    // creation. Atomic replacement puts a new file in place of the old one, so the mode survives
    // only if it is carried over.
    Put(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(Files::WriteAtomic(path, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FilesTest, FailedWriteLeavesOldFileAndNoTemporary) {
    for (Files::Durability durability : kDurabilities) {
        SCOPED_TRACE(durability == Files::Durability::Durable ? "durable" : "replaced");
        TempDir dir;
        std::string path = dir.File("save.txt");
        Put(path, "old content");

        // A real write failure: the file-size limit stops the write part way, as a full disk would.
        struct sigaction ignore {
        }, previous{};
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails
        // with an error that WriteAtomic can report.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previous);
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered, to 1000 bytes against the 100000 written. The hard limit
        // stays, so the old value can be restored without special rights.
        struct rlimit small = old;
        small.rlim_cur = 1000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The limit and the signal action hold for the whole process, so both are put back before
        // anything is checked.
        auto status = Files::WriteAtomic(path, std::string(100000, 'x'), durability);
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::sigaction(SIGXFSZ, &previous, nullptr);

        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error().find(path), std::string::npos) << status.error();
        EXPECT_EQ(Files::ReadAll(path).value(), "old content");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"save.txt"});
    }
}

TEST(FilesTest, WritesThatCannotHappenReportErrorsAndChangeNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    Put(dir.File("folder/inside.txt"), "kept");
    struct Case {
        std::string path;
    } const cases[] = {
        {dir.File("folder")},            // a folder is in the way
        {dir.File("missing/file.txt")},  // the folder does not exist
        {""},                            // no name at all
    };
    for (const auto& c : cases) {
        auto status = Files::WriteAtomic(c.path, "new");
        EXPECT_FALSE(status.ok()) << c.path;
        EXPECT_FALSE(status.error().empty());
    }
    EXPECT_EQ(Files::ReadAll(dir.File("folder/inside.txt")).value(), "kept");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"folder"});
}

TEST(FilesTest, ReadingWhatIsNotAReadableFileIsAnError) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    // On POSIX systems a folder can be opened for reading and fails only at the read itself, so a
    // successful open is not enough.
    for (const std::string& path : {dir.File("missing.txt"), dir.File("folder")}) {
        auto r = Files::ReadAll(path);
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
    }
}

TEST(FilesTest, ExistsAndDelete) {
    TempDir dir;
    std::string path = dir.File("f.txt");
    EXPECT_FALSE(Files::Exists(path));
    Put(path, "x");
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_FALSE(Files::Exists(dir.path())) << "a folder is not a file";
    // Success alone proves little, because a missing file also counts as success; the next line
    // checks that the file is gone.
    EXPECT_TRUE(Files::Delete(path).ok());
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::Delete(path).ok()) << "deleting a missing file is not an error";
}

}  // namespace
