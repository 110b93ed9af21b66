/*
 * Checks the MD5 helper and the file stream that copies its own file's content. The digest tests
 * compare text, byte and stream input with known values and cover the empty and failing cases. The
 * stream tests write a file in a temporary folder, run EncryptFile from a chosen position and read
 * the bytes back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/EncryptStream.h"
#include "shell/MD5Utils.h"
#include "tests/shell/LogCapture.h"
#include "tests/shell/TempDir.h"

namespace {

// Binary mode keeps line ends as they are. A file that does not open gives an empty string, so a
// comparison with real content fails.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MD5UtilsTest, DigestsOfTheStandardTestInputs) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto [input, digest] : cases) {
        EXPECT_EQ(MD5Utils::GetMD5(std::string_view(input)), digest) << input;
        // The same characters go through the byte form too, which must give the same digest.
        const std::string bytes(input);
        EXPECT_EQ(MD5Utils::GetMD5(std::span<const std::uint8_t>(
                      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
                  digest);
    }
}

// Empty text is treated as an error: it is logged once and gives an empty string. Empty bytes are
// valid input and give the digest of zero bytes. Two such empty results compare as unmodified.
TEST(MD5UtilsTest, EmptyTextAndEmptyBytesDiffer) {
    LogCapture log;
    EXPECT_EQ(MD5Utils::GetMD5(std::string_view()), "");
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(log.entries().back().text, "文件内容为空");
    EXPECT_EQ(MD5Utils::GetMD5(std::span<const std::uint8_t>()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_FALSE(
        MD5Utils::HaveModify(MD5Utils::GetMD5(std::string_view()), MD5Utils::GetMD5(std::string_view())));
}

TEST(MD5UtilsTest, HaveModifyIgnoresLetterCase) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"900150983CD24FB0D6963F7D28E17F72", "900150983cd24fb0d6963f7d28e17f72", false},
        {"900150983cd24fb0d6963f7d28e17f72", "900150983cd24fb0d6963f7d28e17f73", true},
        {"", "", false},
        {"abc", "abcd", true},
        {"\u00C9t\u00C9", "\u00E9t\u00E9", false},  // letters beyond ASCII fold too
        {"\xFF", "\xFE", true},                     // different bytes never compare equal
    };
    for (auto [a, b, modified] : cases) {
        EXPECT_EQ(MD5Utils::HaveModify(a, b), modified) << a << " / " << b;
    }
}

TEST(MD5UtilsTest, AStreamIsDigestedFromItsPositionToItsEnd) {
    std::istringstream stream("xxabc");
    // Skips the two leading letters, so the result must be the digest of "abc" alone.
    stream.seekg(2);
    EXPECT_EQ(MD5Utils::GetMD5(stream), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(stream.eof());
    std::string big(100000, 'q');
    std::istringstream large(big);
    EXPECT_EQ(MD5Utils::GetMD5(large), MD5Utils::GetMD5(std::string_view(big)));
    // Already at the end: the digest of no bytes.
    EXPECT_EQ(MD5Utils::GetMD5(large), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5UtilsTest, AFileThatDidNotOpenIsAnErrorNotAnEmptyDigest) {
    TempDir dir;
    std::ifstream missing(dir.File("missing.bin"), std::ios::binary);
    EXPECT_THROW(MD5Utils::GetMD5(missing), std::ios_base::failure);
}

TEST(EncryptStreamTest, CopyingAtTheStartLeavesTheFileUnchanged) {
    TempDir dir;
    const std::string path = dir.File("data.bin");
    std::string content;
    // Since 7 and 256 share no factor, the bytes run through all 256 values, among them zero and
    // line ends.
    for (int i = 0; i < 10000; ++i) {
        content += static_cast<char>(i * 7);
    }
    std::ofstream(path, std::ios::binary) << content;
    {
        EncryptStream stream(path, std::ios::in | std::ios::out);
        stream.EncryptFile();
    }
    EXPECT_EQ(ReadBytes(path), content);
}

// The copy goes to the end of the file being read, so reading until the end would keep finding its
// own output. It has to stop at the original 9000 bytes, which leaves 18000.
TEST(EncryptStreamTest, CopyingAtTheEndAppendsOneCopyOnly) {
    TempDir dir;
    const std::string path = dir.File("data.bin");
    const std::string content(9000, 'z');  // more than two pieces
    std::ofstream(path, std::ios::binary) << content;
    {
        EncryptStream stream(path, std::ios::in | std::ios::out);
        stream.seekp(0, std::ios::end);
        stream.EncryptFile();
    }
    EXPECT_EQ(ReadBytes(path), content + content);
}

TEST(EncryptStreamTest, AFileThatCannotBeOpenedAgainIsAnErrorAndChangesNothing) {
    TempDir dir;
    const std::string path = dir.File("data.bin");
    std::ofstream(path, std::ios::binary) << "abc";
    EncryptStream stream(path, std::ios::in | std::ios::out);
    // The stream keeps its file; the path no longer leads to it.
    std::filesystem::rename(path, dir.File("moved.bin"));
    // EncryptFile opens the path a second time to read from it, and that is what fails here. The
    // last check shows that the attempt does not create a new file under the old name.
    EXPECT_THROW(stream.EncryptFile(), std::ios_base::failure);
    stream.close();
    EXPECT_EQ(ReadBytes(dir.File("moved.bin")), "abc");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(EncryptStreamTest, AMissingFileIsAClearError) {
    TempDir dir;
    // The constructor itself throws, where a standard file stream would by default only set its
    // fail state.
    EXPECT_THROW(EncryptStream(dir.File("missing.bin"), std::ios::in), std::ios_base::failure);
}

}  // namespace
