/*
 * Checks the cache that keeps each entry as a file of JSON text, a separator and an MD5 signature
 * made with a salt. Save writes such a file, Load gives the object back only if the signature
 * holds, and Time reads just its updtime, with 0 for whatever cannot be used. The tests write
 * through Save or put bytes into the file directly, then compare what the reads return. A hook on
 * the log records errors, because a damaged file must be reported while an absent one must stay
 * silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/SignedCache.h"

namespace VerumoFW {
namespace {

// The expected signature in the first test was computed with this salt, so changing it here means
// computing that one again.
constexpr char kSalt[] = "TestSalt-0123456789ab";

// A fresh data folder and a record of the errors logged while a test runs.
class SignedCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test runs at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("signed-cache-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Log::SetGameThread();
        hook_ =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) {
                    errors_.push_back(text);
                }
            });
    }
    void TearDown() override {
        // The hook refers to this fixture object. If it stayed, the next error logged after the
        // test would be written to a destroyed list.
        engine::Log::RemoveHook(hook_);
        std::filesystem::remove_all(folder_);
    }
    std::string Folder() const { return folder_.string(); }
    // A missing file and an empty one both read as the empty text.
    std::string FileOf(const std::string& key) const {
        return engine::Files::ReadAll((folder_ / key).string()).value_or("");
    }

    std::filesystem::path folder_;
    std::vector<std::string> errors_;
    int hook_ = 0;
};

TEST_F(SignedCacheTest, ObjectIsWrittenAsIndentedTextAndSignature) {
    ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "cfg", Json{{"code", 1}, {"updtime", 5}}));
    // md5 of the indented text + "0" + salt, computed independently.
    EXPECT_EQ(FileOf("cfg"), "{\n  \"code\": 1,\n  \"updtime\": 5\n}|&&|8a246e851023d7e7cc35d70a64e31ce1");
    const auto back = SignedCache::Load(Folder(), kSalt, "cfg");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (Json{{"code", 1}, {"updtime", 5}}));
    EXPECT_EQ(SignedCache::Time(Folder(), kSalt, "cfg"), 5);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SignedCacheTest, TextWithoutEncodingIsStoredAsReceived) {
    // A reply signed for the time 0 has the same form as a cache file, so it can be stored without
    // being signed again. Its updtime is the text "42", which Time reads as the number 42.
    const std::string reply = Protocol::SignReply(R"({"code":1,"updtime":"42"})", 0, kSalt);
    ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "reply", reply, false));
    EXPECT_EQ(FileOf("reply"), reply);
    EXPECT_EQ(SignedCache::Time(Folder(), kSalt, "reply"), 42);
}

// Decoding happens on reading, after the file was written unchanged: the plus becomes a space and
// %41 becomes the letter A. A value with a plus or a percent sign therefore does not come back as
// it was saved.
TEST_F(SignedCacheTest, ReadsAreUrlDecoded) {
    ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "k", Json{{"a", "x+y"}, {"b", "%41"}}));
    const auto back = SignedCache::Load(Folder(), kSalt, "k");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)["a"], "x y");
    EXPECT_EQ((*back)["b"], "A");
}

TEST_F(SignedCacheTest, EveryTamperedByteReadsAsNothingAndIsLogged) {
    ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "cfg", Json{{"code", 1}, {"updtime", 5}}));
    const std::string original = FileOf("cfg");
    const std::size_t jsonLength = original.find("|&&|");
    for (std::size_t i = 0; i < jsonLength; ++i) {
        std::string edited = original;
        // Flipping the lowest bit always gives a different byte, and each round starts from the
        // original, so exactly one byte is wrong. The 31 bytes before the separator are covered.
        edited[i] = static_cast<char>(edited[i] ^ 0x01);
        ASSERT_TRUE(engine::Files::WriteAtomic((folder_ / "cfg").string(), edited).ok());
        // Cleared right before Load, and counted before Time reads the same file, so the one error
        // belongs to Load.
        errors_.clear();
        EXPECT_FALSE(SignedCache::Load(Folder(), kSalt, "cfg").has_value()) << "byte " << i;
        ASSERT_EQ(errors_.size(), 1u) << "byte " << i;
        EXPECT_EQ(errors_[0], "获取本地缓存结果异常: cfg");
        EXPECT_EQ(SignedCache::Time(Folder(), kSalt, "cfg"), 0);
    }
}

// Having no cache yet is normal, so a missing file, an empty one and a folder of that name give
// nothing without an error in the log.
TEST_F(SignedCacheTest, MissingOrEmptyFilesReadAsNothingQuietly) {
    EXPECT_FALSE(SignedCache::Load(Folder(), kSalt, "none").has_value());
    std::ofstream((folder_ / "empty").string()).close();
    EXPECT_FALSE(SignedCache::Load(Folder(), kSalt, "empty").has_value());
    std::filesystem::create_directories(folder_ / "dir");
    EXPECT_FALSE(SignedCache::Load(Folder(), kSalt, "dir").has_value());
    EXPECT_EQ(SignedCache::Time(Folder(), kSalt, "none"), 0);
    EXPECT_TRUE(errors_.empty());
}

// A time that is missing, null or not a number counts as 0, while the rest of the object stays
// valid. A floating-point 7.0 is taken as 7.
TEST_F(SignedCacheTest, UpdtimeOfOtherKinds) {
    struct Case {
        Json object;
        std::int32_t time;
    };
    const Case cases[] = {{Json{{"code", 1}}, 0},
                          {Json{{"updtime", "soon"}}, 0},
                          {Json{{"updtime", nullptr}}, 0},
                          {Json{{"updtime", 7.0}}, 7}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "t", c.object));
        EXPECT_EQ(SignedCache::Time(Folder(), kSalt, "t"), c.time) << c.object.dump();
    }
}

TEST_F(SignedCacheTest, KeysThatLeaveTheFolderAreRefused) {
    // Both relative keys in the list lead to this path. A file left there by an earlier run is
    // removed first, or the last check would fail for the wrong reason.
    const std::filesystem::path outside = folder_.parent_path() / "escaped-cache-file";
    std::filesystem::remove(outside);
    for (const std::string key :
         {"../escaped-cache-file", "a/../../escaped-cache-file", "", "/tmp/abs", "dir/"}) {
        EXPECT_FALSE(SignedCache::Save(Folder(), kSalt, key, Json{{"code", 1}})) << key;
        EXPECT_FALSE(SignedCache::Load(Folder(), kSalt, key).has_value()) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(SignedCacheTest, FailedWriteKeepsTheOldFileAndLeavesNoPiece) {
    ASSERT_TRUE(SignedCache::Save(Folder(), kSalt, "cfg", Json{{"code", 1}}));
    const std::string before = FileOf("cfg");
    // The key names a folder that does not exist, and Save does not create it, so the write must
    // fail.
    EXPECT_FALSE(SignedCache::Save(Folder(), kSalt, "missing-folder/cfg", Json{{"code", 2}}));
    EXPECT_EQ(FileOf("cfg"), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        // Finding only "cfg" shows that neither a temporary file nor the missing folder was left
        // behind.
        EXPECT_EQ(entry.path().filename(), "cfg");
    }
}

}  // namespace
}  // namespace VerumoFW
