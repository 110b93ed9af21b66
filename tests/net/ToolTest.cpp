#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/BinaryFormatter.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "net/Tool.h"

namespace VerumoFW {
namespace {

// ---- Watch -------------------------------------------------------------------------------

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetGameThread();
        Tool::SetClock([this] { return now_; });
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType) {
            lines_.push_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook_);
        Tool::SetClock({});
    }

    std::int64_t now_ = 5000;
    std::vector<std::string> lines_;
    int hook_ = -1;
};

TEST_F(WatchTest, CountsSinceThePreviousCallAndLogsAboveTheCost) {
    EXPECT_EQ(Tool::Watch("start"), 0);
    now_ += 250;
    EXPECT_EQ(Tool::Watch("step {0}"), 250);
    now_ += 40;
    EXPECT_EQ(Tool::Watch("quiet", 1000), 40);  // returned and restarted, not logged
    now_ += 7;
    EXPECT_EQ(Tool::Watch(std::nullopt), 0);  // no message: 0, restarts all the same
    now_ += 3;
    EXPECT_EQ(Tool::Watch("{braces} {1}"), 3);
    EXPECT_EQ(lines_, (std::vector<std::string>{"start total: 0 ms", "step 250 total: 250 ms",
                                                 "{braces} {1} total: 3 ms"}));
}

// ---- List JSON ---------------------------------------------------------------------------

struct LogEntry {
    std::string action;
    std::int64_t time = 0;
    bool operator==(const LogEntry&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LogEntry, action, time)

TEST(ToolListJson, RoundTripsThroughTheWrapper) {
    const std::vector<LogEntry> entries{{"open", 17}, {"关卡", -2}, {"", 0}};
    const std::string text = Tool::ListToJson(entries);
    EXPECT_EQ(text, R"({"target":[{"action":"open","time":17},{"action":"关卡","time":-2},{"action":"","time":0}]})");
    const auto back = Tool::ListFromJson<LogEntry>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), entries);
}

TEST(ToolListJson, TheEmptyListIsAnEmptyTarget) {
    const std::string text = Tool::ListToJson(std::vector<int>{});
    EXPECT_EQ(text, R"({"target":[]})");
    for (const std::string& empty : {text, std::string("{}")}) {
        const auto back = Tool::ListFromJson<int>(empty);
        ASSERT_TRUE(back.ok()) << empty << ": " << back.error();
        EXPECT_TRUE(back.value().empty()) << empty;
    }
}

TEST(ToolListJson, OtherTextIsAnError) {
    for (const char* text : {"", "not json", R"({"target":[1,2)", "[1,2]", "7", R"({"target":"1,2"})",
                             R"({"target":[{"action":3,"time":1}]})", R"({"target":[{"time":1}]})"}) {
        const auto back = Tool::ListFromJson<LogEntry>(text);
        EXPECT_FALSE(back.ok()) << text;
        EXPECT_FALSE(back.error().empty()) << text;
    }
}

// ---- Clone -------------------------------------------------------------------------------

struct Badge {
    static constexpr std::string_view kTypeName = "Badge";
    std::int32_t level = 0;
    std::string title;
    void Serialize(engine::Archive& ar) {
        ar.Field("level", level);
        ar.Field("title", title);
    }
};

struct Profile {
    static constexpr std::string_view kTypeName = "Profile";
    std::int32_t coins = 0;
    std::string nick;
    std::int64_t onlyHere = 0;
    Badge badge;
    std::vector<double> scores;
    void Serialize(engine::Archive& ar) {
        ar.Field("coins", coins);
        ar.Field("nick", nick);
        ar.Field("onlyHere", onlyHere);
        ar.Field("badge", badge);
        ar.Field("scores", scores);
    }
};

struct Card {
    static constexpr std::string_view kTypeName = "Card";
    std::string nick = "card";
    std::int32_t coins = -1;
    bool onlyThere = true;
    Badge badge;
    std::vector<double> scores;
    void Serialize(engine::Archive& ar) {
        ar.Field("nick", nick);
        ar.Field("coins", coins);
        ar.Field("onlyThere", onlyThere);
        ar.Field("badge", badge);
        ar.Field("scores", scores);
    }
};

// "coins" is a text here, and comes after a field that does match.
struct Ledger {
    static constexpr std::string_view kTypeName = "Ledger";
    std::string nick = "ledger";
    std::string coins = "many";
    void Serialize(engine::Archive& ar) {
        ar.Field("nick", nick);
        ar.Field("coins", coins);
    }
};

TEST(ToolClone, CopiesExactlyTheSharedNamesAndNestedRecordsByValue) {
    Profile source;
    source.coins = 42;
    source.nick = "ada";
    source.onlyHere = 9;
    source.badge = {3, "gold"};
    source.scores = {1.5, -0.0};
    Card target;
    ASSERT_TRUE(Tool::Clone(source, target).ok());
    EXPECT_EQ(target.nick, "ada");
    EXPECT_EQ(target.coins, 42);
    EXPECT_TRUE(target.onlyThere);  // no namesake in the source: kept
    EXPECT_EQ(target.badge.level, 3);
    EXPECT_EQ(target.badge.title, "gold");
    EXPECT_EQ(target.scores, source.scores);

    // A copy, not a share: changing the source afterwards leaves the target alone.
    source.badge.title = "silver";
    source.scores.push_back(2);
    EXPECT_EQ(target.badge.title, "gold");
    EXPECT_EQ(target.scores.size(), 2u);
}

TEST(ToolClone, ASameNamedFieldOfAnotherTypeFailsBeforeAnythingIsCopied) {
    Profile source;
    source.nick = "ada";
    source.coins = 42;
    Ledger target;
    const auto status = Tool::Clone(source, target);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find("coins"), std::string::npos) << status.error();
    EXPECT_EQ(target.nick, "ledger");  // matched, but nothing lands when any field fails
    EXPECT_EQ(target.coins, "many");
}

// ---- Object files ------------------------------------------------------------------------

constexpr char kKey[] = "K3y-of/16_chars!";
constexpr char kOtherKey[] = "K3y-of/16_chars?";

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

class ObjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("object-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        profile_.coins = 1234;
        profile_.nick = std::string("nul\0inside", 10);
        profile_.badge = {7, "星"};
        profile_.scores = {0.25, 1e300};
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    int OpenSsl(const std::string& mode, const std::string& in, const std::string& out) const {
        const std::string hex = Hex(kKey);
        const std::string command = "openssl enc " + mode + " -aes-128-cbc -K " + hex + " -iv " + hex + " -in '" + in +
                                    "' -out '" + out + "' 2>/dev/null";
        return std::system(command.c_str());
    }

    std::filesystem::path folder_;
    Profile profile_;
};

TEST_F(ObjectFileTest, IsTheBinaryRecordUnderAes128CbcAsTheOpensslToolReadsIt) {
    const std::string file = PathOf("profile.bin");
    ASSERT_TRUE(Tool::SerializeObjectToFile(file, profile_, kKey).ok());

    ASSERT_EQ(OpenSsl("-d", file, PathOf("plain")), 0);
    EXPECT_EQ(engine::Files::ReadAll(PathOf("plain")).value_or("?"), engine::BinaryFormatter::Serialize(profile_));

    const auto back = Tool::DeserializeObjectFromFile<Profile>(file, kKey);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value().nick, profile_.nick);
    EXPECT_EQ(back.value().badge.title, "星");
    EXPECT_EQ(back.value().scores, profile_.scores);

    // And the other way: a file the tool encrypted reads back here.
    ASSERT_TRUE(engine::Files::WriteAtomic(PathOf("plain2"), engine::BinaryFormatter::Serialize(profile_)).ok());
    ASSERT_EQ(OpenSsl("-e", PathOf("plain2"), PathOf("tool.bin")), 0);
    const auto fromTool = Tool::DeserializeObjectFromFile<Profile>(PathOf("tool.bin"), kKey);
    ASSERT_TRUE(fromTool.ok()) << fromTool.error();
    EXPECT_EQ(fromTool.value().coins, 1234);
}

TEST_F(ObjectFileTest, AWrongKeyADamagedFileOrAnotherTypeFails) {
    const std::string file = PathOf("profile.bin");
    ASSERT_TRUE(Tool::SerializeObjectToFile(file, profile_, kKey).ok());
    const std::string sealed = engine::Files::ReadAll(file).value();

    const auto wrongKey = Tool::DeserializeObjectFromFile<Profile>(file, kOtherKey);
    ASSERT_FALSE(wrongKey.ok());
    EXPECT_EQ(wrongKey.error().find(kOtherKey), std::string::npos);  // the key never shows
    EXPECT_FALSE(Tool::DeserializeObjectFromFile<Card>(file, kKey).ok());
    EXPECT_FALSE(Tool::DeserializeObjectFromFile<Profile>(PathOf("missing.bin"), kKey).ok());

    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = sealed;
    flipped[flipped.size() / 2] ^= 0x40;
    std::string lastBlock = sealed;
    lastBlock.back() ^= 0x01;
    for (const Damage& d : {Damage{"a flipped byte", flipped}, Damage{"a changed last block", lastBlock},
                            Damage{"cut mid-block", sealed.substr(0, sealed.size() - 5)},
                            Damage{"a block short", sealed.substr(0, sealed.size() - 16)}, Damage{"empty", ""}}) {
        ASSERT_TRUE(engine::Files::WriteAtomic(file, d.bytes).ok());
        const auto back = Tool::DeserializeObjectFromFile<Profile>(file, kKey);
        EXPECT_FALSE(back.ok()) << d.what;
    }
}

TEST_F(ObjectFileTest, AKeyThatIsNotSixteenAsciiCharactersFailsBeforeTheFileIsTouched) {
    const std::string file = PathOf("profile.bin");
    ASSERT_TRUE(Tool::SerializeObjectToFile(file, profile_, kKey).ok());
    const std::string before = engine::Files::ReadAll(file).value();
    for (const std::string key : {"", "short", "K3y-of/16_chars!!", "K3y-of/16_char\xc3\xa9", "K3y-of/16_chars\x80"}) {
        EXPECT_FALSE(Tool::SerializeObjectToFile(file, Profile{}, key).ok()) << key;
        EXPECT_FALSE(Tool::DeserializeObjectFromFile<Profile>(file, key).ok()) << key;
        EXPECT_FALSE(Tool::SerializeObjectToFile(PathOf("new.bin"), profile_, key).ok()) << key;
    }
    EXPECT_EQ(engine::Files::ReadAll(file).value_or(""), before);
    EXPECT_FALSE(std::filesystem::exists(PathOf("new.bin")));
    // Only the file itself: no temporary left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator{}), 1);
}

}  // namespace
}  // namespace VerumoFW
