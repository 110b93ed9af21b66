/*
 * Checks the process-wide settings of Application: language, data folder, link and clipboard
 * handlers, reachability, quitting and device details. Everything is reached through static calls,
 * so a value set in one test is still there in the next. That is why handlers, the data path,
 * reachability and the quit request are put back after use.
 */
#include "engine/base/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "tests/engine/base/TempDir.h"

using engine::Application;
using engine::NetworkReachability;

namespace {

TEST(ApplicationTest, SystemLanguageFromLocaleNames) {
    // Each row pairs a locale name with the language name, code and tag it must give. The encoding
    // and the @ part are dropped, both _ and - separate the region, and the region comes out in
    // capitals: zh_hk gives zh-HK. Of a colon list only the first entry counts, so de:en_GB is
    // plain de. A name that does not start with letters has no code but keeps its text as the tag.
    struct Case {
        const char* locale;
        const char* name;
        const char* code;
        const char* tag;
    } const cases[] = {
        {"en_US.UTF-8", "English", "en", "en-US"},
        {"zh_CN.UTF-8", "ChineseSimplified", "zh", "zh-CN"},
        {"zh_TW.UTF-8", "ChineseTraditional", "zh", "zh-TW"},
        {"zh_hk", "ChineseTraditional", "zh", "zh-HK"},
        {"pt_BR.UTF-8@latin", "Portuguese", "pt", "pt-BR"},
        {"de:en_GB", "German", "de", "de"},
        {"vi-VN", "Vietnamese", "vi", "vi-VN"},
        {"C", "English", "en", "en"},
        {"POSIX", "English", "en", "en"},
        {"", "English", "en", "en"},
        {"xx_YY", "Unknown", "xx", "xx-YY"},
        {"12_34", "Unknown", "", "12_34"},
    };
    for (const auto& c : cases) {
        Application::SetSystemLanguageFromLocale(c.locale);
        EXPECT_EQ(Application::systemLanguage(), c.name) << c.locale;
        EXPECT_EQ(Application::systemLanguageCode(), c.code) << c.locale;
        EXPECT_EQ(Application::systemLanguageTag(), c.tag) << c.locale;
    }
}

TEST(ApplicationTest, PersistentFolderIsCreatedWhenMissing) {
    TempDir dir;
    // Two levels deep, so creating only the last folder would not be enough.
    std::string nested = dir.File("a/b");
    Application::SetPersistentDataPath(nested + "/");
    EXPECT_EQ(Application::persistentDataPath(), nested) << "no trailing slash";
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    Application::SetPersistentDataPath("");  // back to the default for later tests
}

TEST(ApplicationTest, HandlersReplaceTheDefaults) {
    std::string opened;
    Application::SetOpenURLHandler([&opened](const std::string& url) { opened = url; });
    Application::OpenURL("market://details?id=x");
    EXPECT_EQ(opened, "market://details?id=x");
    // A null handler brings the default back, so the next call must leave opened as it was. The
    // lambda also refers to a local variable and must not stay installed after the test.
    Application::SetOpenURLHandler(nullptr);
    Application::OpenURL("https://example.invalid/");  // only logged
    EXPECT_EQ(opened, "market://details?id=x");

    // With no handler set, Application keeps the text itself. The last check of this test finds it
    // again, which shows that text copied through the handler did not overwrite it.
    Application::SetSystemCopyBuffer("copied");
    EXPECT_EQ(Application::systemCopyBuffer(), "copied");
    std::string system = "from system";
    Application::SetClipboardHandler([&system] { return system; },
                                     [&system](const std::string& t) { system = t; });
    EXPECT_EQ(Application::systemCopyBuffer(), "from system");
    Application::SetSystemCopyBuffer("adid-123");
    EXPECT_EQ(system, "adid-123");
    // Both lambdas refer to the local string and would dangle if left in place.
    Application::SetClipboardHandler(nullptr, nullptr);
    EXPECT_EQ(Application::systemCopyBuffer(), "copied");
}

TEST(ApplicationTest, SettableStates) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::ClearInternetReachability();

    EXPECT_FALSE(Application::quitRequested());
    // Quit only records the request, since the test carries on after it; ResetQuit withdraws it
    // for later tests.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuit();

    EXPECT_FALSE(Application::deviceName().empty());
    EXPECT_FALSE(Application::deviceModel().empty());
    EXPECT_FALSE(Application::operatingSystem().empty());
    Application::SetGraphicsDeviceName("Test GPU");
    EXPECT_EQ(Application::graphicsDeviceName(), "Test GPU");
    EXPECT_EQ(Application::deviceUniqueIdentifier().size(), 32u);
    // Two calls must agree, so the identifier cannot be made afresh on each call.
    EXPECT_EQ(Application::deviceUniqueIdentifier(), Application::deviceUniqueIdentifier());
}

}  // namespace
