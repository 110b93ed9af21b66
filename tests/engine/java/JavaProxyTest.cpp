/*
 * Checks calls in the other direction, from Java into a C++ proxy. Bind registers member functions
 * under a Java method name, and Invoke picks the one whose parameters fit the arguments and
 * converts them. An exception or an unmatched call ends inside Invoke and leaves an entry in the
 * log, which the tests read through a log hook.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/java/JavaProxy.h"

namespace {

using engine::JavaValue;

class RewardProxy : public engine::JavaProxy {
public:
    RewardProxy() : JavaProxy("com.example.Api$Reward") {
        // The cast picks one of two overloads, as the bare name would be ambiguous. Both are bound
        // to the same Java name, so only the arguments tell them apart.
        Bind("onReward", static_cast<void (RewardProxy::*)(double)>(&RewardProxy::onReward));
        Bind("onReward", static_cast<void (RewardProxy::*)()>(&RewardProxy::onReward));
        Bind("onText", &RewardProxy::onText);
        Bind("onFail", &RewardProxy::onFail);
    }
    void onReward(double revenue) { seen.push_back("revenue " + std::to_string(revenue)); }
    void onReward() { seen.push_back("no revenue"); }
    void onText(const std::string& text, std::int32_t code) {
        seen.push_back(text + "/" + std::to_string(code));
    }
    void onFail() { throw std::runtime_error("listener broke"); }

    std::vector<std::string> seen;
};

// Collects error and exception texts for as long as it lives. The hook captures this, so the
// destructor must remove it before the list is gone.
class LogErrors {
public:
    LogErrors() {
        engine::Log::SetGameThread();
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                texts.push_back(text);
            }
        });
    }
    ~LogErrors() { engine::Log::RemoveHook(id_); }
    std::vector<std::string> texts;

private:
    int id_;
};

TEST(JavaProxyTest, OverloadsAreChosenByArgumentTypes) {
    RewardProxy p;
    p.Invoke("onReward", {JavaValue::Double(0.5)});
    p.Invoke("onReward", {});
    p.Invoke("onText", {JavaValue::String("ok"), JavaValue::Int(7)});
    // A null String arrives as the empty text.
    p.Invoke("onText", {JavaValue::NullString(), JavaValue::Int(1)});
    EXPECT_EQ(p.seen, (std::vector<std::string>{"revenue 0.500000", "no revenue", "ok/7", "/1"}));
    // The signature here has only the parameter part, with no result type after the bracket.
    EXPECT_TRUE(p.Implements("onText", "(Ljava/lang/String;I)"));
    EXPECT_FALSE(p.Implements("onText", "(I)"));
}

TEST(JavaProxyTest, NothingEverEscapesInvokeAndFailuresAreLogged) {
    // Made before the calls, so that the hook is in place when they log.
    LogErrors log;
    RewardProxy p;
    EXPECT_NO_THROW(p.Invoke("onFail", {}));
    EXPECT_NO_THROW(p.Invoke("unknown", {JavaValue::Int(1)}));
    EXPECT_NO_THROW(p.Invoke("onText", {JavaValue::Int(1), JavaValue::Int(1)}));  // types do not fit
    EXPECT_TRUE(p.seen.empty());
    // One entry per failed call, in call order.
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_NE(log.texts[0].find("listener broke"), std::string::npos);
    EXPECT_NE(log.texts[1].find("no method unknown(1)"), std::string::npos);
}

}  // namespace
