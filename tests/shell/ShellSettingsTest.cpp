#include <gtest/gtest.h>

#include "shell/ShellSettings.h"

namespace {

// The longest sound clip is a setting of the shell's asset: a number of seconds from 1 to a day.
TEST(ShellSettingsTest, MaxClipSecondsIsReadAndChecked) {
    const struct {
        const char* json;
        int expected;  // 0: the asset is refused
    } cases[] = {
        {R"({})", 600},
        {R"({"MaxClipSeconds": 30})", 30},
        {R"({"MaxClipSeconds": 0})", 0},
        {R"({"MaxClipSeconds": 86401})", 0},
        {R"({"MaxClipSeconds": "600"})", 0},
        {R"({"MaxClipSeconds": 1.5})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto settings = ShellSettings::FromJson(nlohmann::json::parse(c.json));
        ASSERT_EQ(settings.ok(), c.expected != 0) << settings.error();
        if (settings) {
            EXPECT_EQ(settings.value().MaxClipSeconds, c.expected);
        } else {
            EXPECT_NE(settings.error().find("MaxClipSeconds"), std::string::npos) << settings.error();
        }
    }
}

}  // namespace
