/*
 * Checks that Preferences writes each change to its file as it is made, reads it back unchanged
 * and copes with damaged files and failed writes. Each test points the persistent folder at a
 * fresh TempDir; Reload then drops what is in memory, so later reads show what reached the disk. A
 * log hook collects error messages, which is how the tests see problems that the setters don't
 * return.
 */
#include "engine/base/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "tests/engine/base/TempDir.h"

using engine::Application;
using engine::Log;
using engine::LogType;
using engine::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetGameThread();
        Application::SetPersistentDataPath(dir_.path());
        Preferences::Reload();
        hook_ = Log::AddHook([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error)
                errors_.push_back(text);
        });
    }
    void TearDown() override {
        // The hook captures this, so it has to go before the fixture is destroyed.
        Log::RemoveHook(hook_);
        Application::SetPersistentDataPath("");
        Preferences::Reload();
    }
    std::string FilePath() const { return dir_.File(Preferences::kFileName); }
    void PutFile(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Reload reads it.
        std::ofstream(FilePath(), std::ios::binary) << text;
        Preferences::Reload();
    }

    TempDir dir_;
    int hook_ = 0;
    std::vector<std::string> errors_;
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
    Preferences::SetInt("guest", 1);
    Preferences::SetInt("min", INT32_MIN);
    Preferences::SetFloat("volume", 0.1f);
    // Negative zero equals zero and NaN equals nothing, so these two are checked below with
    // signbit and isnan instead of a comparison.
    Preferences::SetFloat("negzero", -0.0f);
    Preferences::SetFloat("nan", std::nanf(""));
    Preferences::SetFloat("inf", -INFINITY);
    Preferences::SetString("name", "名前 \"quoted\"");
    // The length 3 is given because the text holds a zero byte, where a plain literal would end.
    // With 0xff in it the value isn't valid UTF-8 either, yet it must come back byte for byte.
    Preferences::SetString("bytes", std::string("\xff\0x", 3));
    Preferences::Reload();  // everything below comes from the file
    EXPECT_EQ(Preferences::GetInt("guest"), 1);
    EXPECT_EQ(Preferences::GetInt("min"), INT32_MIN);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Preferences::GetFloat("volume")),
              std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_TRUE(std::signbit(Preferences::GetFloat("negzero")));
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(Preferences::GetString("name"), "名前 \"quoted\"");
    EXPECT_EQ(Preferences::GetString("bytes"), std::string("\xff\0x", 3));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherKindsGiveTheDefault) {
    EXPECT_EQ(Preferences::GetInt("guest", 1), 1);
    EXPECT_FALSE(Preferences::HasKey("guest"));
    Preferences::SetString("guest", "2");
    EXPECT_TRUE(Preferences::HasKey("guest"));
    // Kinds are not converted: the stored text "2" doesn't become the number 2, and the caller's
    // default 1 comes back although HasKey is true.
    EXPECT_EQ(Preferences::GetInt("guest", 1), 1);
    EXPECT_EQ(Preferences::GetFloat("guest", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("guest"), "2");
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, DamagedFileLoadsEmptyIsLoggedAndKeptAside) {
    // The later texts are valid JSON with one wrong detail: a bare value as an entry, a value of
    // the wrong type, two kinds in one entry, or bytes that don't decode. One such entry is enough
    // to reject the whole file.
    const char* damaged[] = {
        "",
        "{not json",
        "[]",
        R"({"entries": {"a": 5}})",
        R"({"entries": {"a": {"int": "x"}}})",
        R"({"entries": {"a": {"int": 1, "float": 2}}})",
        R"({"entries": {"a": {"bytes": "!!"}}})",
    };
    for (const char* text : damaged) {
        // Errors pile up over the rounds, and each load must log exactly one.
        errors_.clear();
        PutFile(text);
        EXPECT_FALSE(Preferences::HasKey("a")) << text;
        EXPECT_EQ(errors_.size(), 1u) << text;
        // The same .damaged name serves each round, so a newer damaged file has to replace the
        // older copy.
        EXPECT_EQ(engine::Files::ReadAll(FilePath() + ".damaged").value(), text);
        Preferences::SetInt("a", 3);  // the next write replaces the damaged file
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 3) << text;
    }
}

TEST_F(PreferencesTest, FailedWriteKeepsTheValueAndSaveRetries) {
    std::filesystem::create_directory(FilePath());  // a folder where the file should go
    Preferences::SetInt("guest", 5);
    // SetInt reports the failed write through the log only; the value stays in memory, so a later
    // Save can still write it.
    EXPECT_FALSE(errors_.empty());
    EXPECT_EQ(Preferences::GetInt("guest"), 5);
    EXPECT_FALSE(Preferences::Save().ok());
    // The folder is empty, so remove succeeds and frees the name for the file.
    std::filesystem::remove(FilePath());
    EXPECT_TRUE(Preferences::Save().ok());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("guest"), 5);
}

TEST_F(PreferencesTest, StoreFollowsThePersistentFolder) {
    Preferences::SetInt("k", 1);
    TempDir other;
    Application::SetPersistentDataPath(other.path());
    // No Reload comes after the change of folder: the store itself has to notice it, and must not
    // carry k over from the first folder.
    EXPECT_FALSE(Preferences::HasKey("k"));
    Preferences::SetInt("k", 2);
    Application::SetPersistentDataPath(dir_.path());
    EXPECT_EQ(Preferences::GetInt("k"), 1);
}

}  // namespace
