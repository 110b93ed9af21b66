#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/java/InProcessJava.h"
#include "engine/java/JavaValue.h"
#include "sdk/standin/AnswerThreads.h"
#include "sdk/standin/StandinSettings.h"

namespace standin {

// An intent that the current activity was asked to start.
struct StartedIntent {
    std::string action;       // "android.intent.action.VIEW"
    std::string data;         // the address set with setData, "" without one
    std::string packageName;  // the app meant to handle it, "" without one
};

// One call that the stand-in received.
struct CallRecord {
    std::string className;  // "com.verumo.sdk.VerumoBridge"
    std::string method;     // "Pay"
    std::string signature;  // "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnPayListener;)V"
    std::vector<engine::JavaValue> args;
    engine::JavaValue result;  // void for a void method
};

// The desktop stand-in for the native SDK, on the in-process Java side: the class
// com.verumo.sdk.VerumoBridge with every static method the game calls, the offerwall class
// com.verumo.TapjoyBridge, and the few platform objects the game reads (the player class's
// current activity, its resources, configuration and locale, and the intents and addresses
// with which the activity starts another app: android.content.Intent, android.net.Uri and the
// activity's startActivity, which records and logs the intent; list it in failingMethods to
// play a phone without the app).
//
// Calls return at once; listener answers come later, after the configured delay, on the
// stand-in's own threads, the way the real SDK answers. Every call is recorded and written to
// the log as one line with the method and its arguments. The outcomes come from
// StandinSettings and can be changed at any time; a call uses the settings of its moment.
class VerumoSdkStandin : public std::enable_shared_from_this<VerumoSdkStandin> {
public:
    static constexpr const char* kBridgeClass = "com.verumo.sdk.VerumoBridge";
    static constexpr const char* kOfferwallClass = "com.verumo.TapjoyBridge";

    // Defines the stand-in's classes in `java` (they answer for as long as the stand-in lives).
    static std::shared_ptr<VerumoSdkStandin> Create(StandinSettings settings,
                                                    std::shared_ptr<engine::InProcessJava> java);
    // For the desktop game: settings from the file, a new in-process Java side that becomes the
    // process's current one. Keep the result for the life of the game.
    static std::shared_ptr<VerumoSdkStandin> InstallDesktop(const std::string& settingsPath);

    ~VerumoSdkStandin();

    const std::shared_ptr<engine::InProcessJava>& java() const { return java_; }

    StandinSettings settings() const;
    void SetSettings(StandinSettings settings);
    void Configure(const std::function<void(StandinSettings&)>& change);

    // The latest calls, at most callLimit() of them; older ones are only counted.
    std::vector<CallRecord> calls() const;
    // Every call since the start or the last ClearCalls, kept or not.
    std::uint64_t callCount() const;
    void ClearCalls();
    static constexpr std::size_t kDefaultCallLimit = 1000;
    std::size_t callLimit() const;
    void SetCallLimit(std::size_t limit);

    // The intents started so far, oldest first (at most callLimit() of them).
    std::vector<StartedIntent> startedIntents() const;

    // Waits until every answer sent so far has been delivered; false on time-out.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    struct Token {};

public:
    VerumoSdkStandin(Token, StandinSettings settings, std::shared_ptr<engine::InProcessJava> java);

private:
    using Body =
        std::function<engine::JavaValue(VerumoSdkStandin& self, std::span<const engine::JavaValue> args)>;

    void DefineAll();
    void DefineBridge();
    void DefineOfferwall();
    void DefinePlatform();
    // Intent and Uri, and startActivity on `activity`.
    void DefineIntents(engine::InProcessMembers& activity);
    void Define(engine::InProcessMembers& members, const std::string& owner, const std::string& name,
                const std::string& signature, Body body);
    void Record(CallRecord record);

    // Sends `method` with `args` to the proxy in `listener` after the answer delay, on a stand-in
    // thread. A null listener gets nothing (logged).
    void Answer(const engine::JavaValue& listener, std::string method, std::vector<engine::JavaValue> args);
    // Several calls to one listener, in this order, as one answer.
    void AnswerSeries(const engine::JavaValue& listener, std::string method,
                      std::vector<std::vector<engine::JavaValue>> calls);

    engine::JavaValue Init(std::span<const engine::JavaValue> args);
    engine::JavaValue Pay(std::span<const engine::JavaValue> args);
    engine::JavaValue QueryProducts(std::span<const engine::JavaValue> args);
    engine::JavaValue Login(const engine::JavaValue& listener);

    std::shared_ptr<engine::InProcessJava> java_;
    mutable std::mutex lock_;
    StandinSettings settings_;
    std::deque<CallRecord> calls_;
    std::deque<StartedIntent> intents_;
    std::uint64_t callCount_ = 0;
    std::size_t callLimit_ = kDefaultCallLimit;
    std::uint64_t orders_ = 0;
    std::unique_ptr<AnswerThreads> threads_;
};

}  // namespace standin
