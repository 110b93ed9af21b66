// Store links: the intent the phone starts, and the address opened when it cannot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/java/InProcessJava.h"
#include "net/Network.h"
#include "sdk/standin/VerumoSdkStandin.h"

namespace VerumoFW {
namespace {

using standin::StartedIntent;

class StoreLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetGameThread();
        java_ = std::make_shared<engine::InProcessJava>();
        sdk_ = standin::VerumoSdkStandin::Create({}, java_);
        engine::JavaEnvironment::SetCurrent(java_);
        engine::Application::SetOpenURLHandler([this](const std::string& url) { opened_.push_back(url); });
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors_.push_back(text);
            }
        });
        n.storeid.clear();
    }
    void TearDown() override {
        engine::Log::RemoveHook(hook_);
        engine::Application::SetOpenURLHandler(nullptr);
        engine::JavaEnvironment::SetCurrent(nullptr);
        n.storeid.clear();
    }
    void FailStartingActivities() {
        sdk_->Configure([](standin::StandinSettings& s) { s.failingMethods.insert("startActivity"); });
    }

    Network& n = Network::instance();
    std::shared_ptr<engine::InProcessJava> java_;
    std::shared_ptr<standin::VerumoSdkStandin> sdk_;
    std::vector<std::string> opened_;
    std::vector<std::string> errors_;
    int hook_ = -1;
};

MATCHER_P3(IsIntent, action, data, package, "") {
    return arg.action == action && arg.data == data && arg.packageName == package;
}

TEST_F(StoreLinkTest, TheStoreAppIsAskedToShowThePackagePage) {
    n.JumpToAppStore();
    n.RateToOther("org.other.app", "com.example.market");
    EXPECT_THAT(sdk_->startedIntents(),
                ::testing::ElementsAre(IsIntent("android.intent.action.VIEW",
                                                "market://details?id=" + engine::Application::identifier(),
                                                "com.android.vending"),
                                       IsIntent("android.intent.action.VIEW", "market://details?id=org.other.app",
                                                "com.example.market")));
    EXPECT_TRUE(opened_.empty());
}

TEST_F(StoreLinkTest, WhenTheIntentCannotStartTheAddressIsOpenedInstead) {
    FailStartingActivities();
    n.RateToOther("org.other.app", "com.example.market");
    EXPECT_TRUE(sdk_->startedIntents().empty());
    EXPECT_EQ(opened_, std::vector<std::string>{"market://details?id=org.other.app"});
    // Without any Java side the same happens.
    engine::JavaEnvironment::SetCurrent(nullptr);
    n.JumpToAppStore();
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1], "market://details?id=" + engine::Application::identifier());
}

TEST_F(StoreLinkTest, TheUpdateOpensOnlyAPackageNameFromTheServer) {
    struct Case {
        std::string storeid;
        bool opens;
    };
    const Case cases[] = {
        {"com.example.game2", true},
        {"a_b.C9", true},
        {"", false},
        {"nodots", false},
        {"com.example&referrer=evil", false},
        {"com..example", false},
        {".com.example", false},
        {"com.example.", false},
        {"com.9lives", false},
        {"com.example/../x", false},
        {"com.example game", false},
        {"intent://x#Intent;end", false},
    };
    for (const bool failing : {false, true}) {
        if (failing) {
            FailStartingActivities();
        }
        for (const Case& c : cases) {
            sdk_->ClearCalls();
            opened_.clear();
            errors_.clear();
            n.storeid = c.storeid;
            n.JumpToUpdate();
            const std::size_t acted = failing ? opened_.size() : sdk_->startedIntents().size();
            EXPECT_EQ(acted, c.opens ? 1u : 0u) << c.storeid;
            if (c.opens) {
                const std::string address = "market://details?id=" + c.storeid;
                EXPECT_EQ(failing ? opened_[0] : sdk_->startedIntents()[0].data, address);
            } else {
                EXPECT_TRUE(opened_.empty()) << c.storeid;
                EXPECT_TRUE(sdk_->startedIntents().empty()) << c.storeid;
                // A refused id is logged; an empty one simply means there is no update page.
                EXPECT_EQ(errors_.size(), c.storeid.empty() ? 0u : 1u) << c.storeid;
            }
        }
    }
}

}  // namespace
}  // namespace VerumoFW
