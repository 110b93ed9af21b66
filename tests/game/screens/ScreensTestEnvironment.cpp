// The player files of every test in this executable go to one fresh folder: their paths are
// fixed at first use for the whole process.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/Log.h"

namespace {

class ScreensEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Log::SetGameThread();
        std::string pattern = (std::filesystem::temp_directory_path() / "screens-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScreensEnvironment());

}  // namespace
