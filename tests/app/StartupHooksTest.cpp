// The start-up hooks make both persistent hosts once the first scene has loaded, before its
// first frame, and never a second time.
#include "app/StartupHooks.h"

#include <gtest/gtest.h>

#include "app/FirstScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "net/QovFW.h"
#include "sdk/QovSDK.h"
#include "shell/ShellComponents.h"

namespace {

TEST(StartupHooksTest, BothHostsExistAfterTheFirstLoadAndStayUnique) {
    engine::Log::SetGameThread();
    engine::FrameLoop loop;
    engine::Resources::SetRoot(std::string(TEST_TREE_DIR) + "/shell/fixtures");
    engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
    RegisterShellComponents();
    StartupHooks::Install();
    StartupHooks::Install();  // a second call adds nothing
    EXPECT_EQ(engine::Scene::FindObjectsOfType<VerumoSDK::QovSDK>(true).size(), 0u);

    FirstScene::Load();
    // Made by the hooks inside the load, before any frame has run.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    auto sdkHosts = engine::Scene::FindObjectsOfType<VerumoSDK::QovSDK>(true);
    auto fwHosts = engine::Scene::FindObjectsOfType<VerumoFW::QovFW>(true);
    ASSERT_EQ(sdkHosts.size(), 1u);
    ASSERT_EQ(fwHosts.size(), 1u);
    EXPECT_EQ(sdkHosts[0]->name(), "QovSDK");
    EXPECT_EQ(fwHosts[0]->name(), "QovFW");
    EXPECT_TRUE(sdkHosts[0]->gameObject()->isPersistent());
    EXPECT_TRUE(fwHosts[0]->gameObject()->isPersistent());

    // A later scene load keeps the hosts and makes no others.
    FirstScene::Load();
    EXPECT_EQ(engine::Scene::FindObjectsOfType<VerumoSDK::QovSDK>(true).size(), 1u);
    EXPECT_EQ(engine::Scene::FindObjectsOfType<VerumoFW::QovFW>(true).size(), 1u);
}

}  // namespace
