/*
 * Looks up host names through the system resolver and through a function set in its place. `Start`
 * returns a lookup that either holds a kept answer already or is answered on a thread of its own,
 * so `AnswerOf` polls it until it is done. The function and the kept answers outlive a single
 * test, so the teardown takes the function out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/HostResolver.h"

namespace engine {
namespace {

class HostResolverTest : public ::testing::Test {
protected:
    void TearDown() override { HostResolver::SetFunction({}); }

    // Waits up to ten seconds for the lookup's own thread.
    static HostResolver::Addresses AnswerOf(const std::shared_ptr<HostResolver::Lookup>& lookup) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!lookup->Done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(lookup->Done());
        return lookup->Answer();
    }
};

TEST_F(HostResolverTest, TheSystemResolverFindsLoopback) {
    const HostResolver::Addresses answer = AnswerOf(HostResolver::Start("localhost", 80));
    ASSERT_TRUE(answer) << answer.error();
    const auto& addresses = answer.value();
    // Either loopback form will do, because a machine may map localhost to only one of them.
    EXPECT_TRUE(std::find(addresses.begin(), addresses.end(), "127.0.0.1") != addresses.end() ||
                std::find(addresses.begin(), addresses.end(), "::1") != addresses.end());
    for (const auto& address : addresses) {
        EXPECT_TRUE(HostResolver::IsAddress(address)) << address;
    }
}

// Answers are kept for a minute per name and port, failures not at all, and a new function
// forgets them.
TEST_F(HostResolverTest, GoodAnswersAreKeptAndFailuresAskedAgain) {
    // Atomic, because the function runs on the lookups' threads, and shared, so that copies of the
    // lambda keep the counter alive.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto function = [calls](const std::string& host, int) -> HostResolver::Addresses {
        ++*calls;
        if (host == "bad.example") {
            return HostResolver::Addresses::Failure("no such name");
        }
        return std::vector<std::string>{"192.0.2.7"};
    };
    HostResolver::SetFunction(function);
    ASSERT_TRUE(AnswerOf(HostResolver::Start("good.example", 443)));
    // Differs in case only and must still find the kept answer.
    const auto cached = HostResolver::Start("GOOD.example", 443);
    EXPECT_TRUE(cached->Done());  // at once, on this thread
    EXPECT_EQ(cached->Answer().value(), std::vector<std::string>{"192.0.2.7"});
    EXPECT_EQ(calls->load(), 1);

    ASSERT_TRUE(AnswerOf(HostResolver::Start("good.example", 80)));  // another port
    EXPECT_EQ(calls->load(), 2);

    for (int i = 0; i < 2; ++i) {
        const HostResolver::Addresses bad = AnswerOf(HostResolver::Start("bad.example", 443));
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error(), "no such name");
    }
    // Both failures reached the function: 2 + 2 = 4.
    EXPECT_EQ(calls->load(), 4);

    // Setting the same function again also drops the kept answers, so this name is asked once
    // more.
    HostResolver::SetFunction(function);
    ASSERT_TRUE(AnswerOf(HostResolver::Start("good.example", 443)));
    EXPECT_EQ(calls->load(), 5);
}

TEST_F(HostResolverTest, NumericAddressesTable) {
    struct Case {
        const char* text;
        bool address;
    };
    // Brackets belong to URL notation and not to the address. Three parts are too few, and a part
    // above 255 is out of range.
    const Case cases[] = {
        {"127.0.0.1", true},   {"::1", true},      {"2001:db8::7", true}, {"[::1]", false},
        {"localhost", false},  {"1.2.3", false},   {"", false},           {"256.0.0.1", false},
        {"example.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostResolver::IsAddress(c.text), c.address) << c.text;
    }
}

}  // namespace
}  // namespace engine
