// The player files of every test in this executable go to one fresh folder: their paths are
// fixed at first use for the whole process.
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "tests/shell/TempDir.h"

namespace {

class ShellEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Log::SetGameThread();
        engine::Application::SetPersistentDataPath(dir_.path().string());
    }

private:
    TempDir dir_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellEnvironment());

}  // namespace
