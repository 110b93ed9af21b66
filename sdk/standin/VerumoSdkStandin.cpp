/*
 * Plays the SDK, the offerwall and a few Android platform objects for the game inside the process,
 * with outcomes taken from settings. Create builds the object and then registers its methods with
 * the in-process Java side. A call to a method registered through Define passes a wrapper that
 * checks for a forced failure, runs the method's body and records the call. Bodies work on a copy
 * of the settings and hand listener replies to Answer or AnswerSeries, which post them to the
 * answer threads. Settings, call history and order numbers share one non-recursive mutex, lock_,
 * so code that holds it must not call a method that takes it again.
 */
#include "sdk/standin/VerumoSdkStandin.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaPlayer.h"
#include "engine/java/JavaProxy.h"

namespace standin {
namespace {

using engine::JavaValue;
using Args = std::span<const JavaValue>;

// JNI descriptors of the SDK's listener interfaces.
#define VERUMO_LISTENER(name) "Lcom/verumo/sdk/VerumoBridge$" name ";"
// Adjacent string literals are joined at compile time, so the argument has to be a literal.
// TAPJOY_LISTENER("OnOfferwallListener") gives "Lcom/verumo/TapjoyBridge$OnOfferwallListener;",
// where "$" marks an interface nested in the bridge class.
#define TAPJOY_LISTENER(name) "Lcom/verumo/TapjoyBridge$" name ";"
constexpr const char* kString = "Ljava/lang/String;";

// Keeps an absent text apart from an empty one: the optional is dereferenced after the check, and
// nullopt becomes a null that still has the type String.
JavaValue Text(const std::optional<std::string>& text) {
    return text ? JavaValue::String(*text) : JavaValue::NullString();
}

}  // namespace

// The thread count is read from the member settings_, because the parameter has been moved from by
// then; this relies on settings_ being declared before threads_. It is read once, so a later
// change of answerThreads does not resize the pool.
VerumoSdkStandin::VerumoSdkStandin(Token, StandinSettings settings,
                                   std::shared_ptr<engine::InProcessJava> java)
    : java_(std::move(java)),
      settings_(std::move(settings)),
      threads_(std::make_unique<AnswerThreads>(settings_.answerThreads)) {}

VerumoSdkStandin::~VerumoSdkStandin() {
    threads_.reset();  // joins the answer threads before anything they use goes
}

// Registration is a separate step after construction because Define calls weak_from_this(), which
// is empty until a shared_ptr owns the object. Done in the constructor, it would leave the methods
// with an expired pointer, and they would throw when called.
std::shared_ptr<VerumoSdkStandin> VerumoSdkStandin::Create(StandinSettings settings,
                                                           std::shared_ptr<engine::InProcessJava> java) {
    auto standin = std::make_shared<VerumoSdkStandin>(Token{}, std::move(settings), std::move(java));
    standin->DefineAll();
    return standin;
}

// The Java side becomes current after its classes are defined, so code that looks it up there
// finds the SDK classes already in place.
std::shared_ptr<VerumoSdkStandin> VerumoSdkStandin::InstallDesktop(const std::string& settingsPath) {
    auto java = std::make_shared<engine::InProcessJava>();
    auto standin = Create(StandinSettings::Load(settingsPath), java);
    engine::JavaEnvironment::SetCurrent(java);
    engine::Log::Info("SDK stand-in: answering as " + std::string(kBridgeClass));
    return standin;
}

// Returns a copy, so a caller that needs several fields should take one copy and read them all
// from it. Two separate calls could straddle a change made by another thread.
StandinSettings VerumoSdkStandin::settings() const {
    std::lock_guard<std::mutex> guard(lock_);
    return settings_;
}

// Replaces everything, including loggedIn, which Login and Logout keep in the settings. To alter
// one field and keep the rest, use Configure.
void VerumoSdkStandin::SetSettings(StandinSettings settings) {
    std::lock_guard<std::mutex> guard(lock_);
    settings_ = std::move(settings);
}

// Reads and changes the settings in one locked step, so no concurrent update is lost. The callback
// runs with lock_ held: it must work on its argument and not call settings(), calls() or the like
// on this object, which would lock the same mutex twice.
void VerumoSdkStandin::Configure(const std::function<void(StandinSettings&)>& change) {
    std::lock_guard<std::mutex> guard(lock_);
    change(settings_);
}

std::vector<CallRecord> VerumoSdkStandin::calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return {calls_.begin(), calls_.end()};
}

std::uint64_t VerumoSdkStandin::callCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return callCount_;
}

// Also forgets the started intents. The order counter and the call limit stay, so order numbers go
// on rising after a clear.
void VerumoSdkStandin::ClearCalls() {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.clear();
    intents_.clear();
    callCount_ = 0;
}

std::size_t VerumoSdkStandin::callLimit() const {
    std::lock_guard<std::mutex> guard(lock_);
    return callLimit_;
}

// Applies to the calls already kept as well: the oldest go first until the rest fit. A limit of 0
// keeps none, while callCount_ goes on counting.
void VerumoSdkStandin::SetCallLimit(std::size_t limit) {
    std::lock_guard<std::mutex> guard(lock_);
    callLimit_ = limit;
    while (calls_.size() > callLimit_) {
        calls_.pop_front();
    }
}

bool VerumoSdkStandin::WaitIdle(std::chrono::milliseconds timeout) {
    return threads_->WaitIdle(timeout);
}

void VerumoSdkStandin::Record(CallRecord record) {
    // The log line is put together first, because the record is moved into calls_ below and its
    // fields cannot be relied on after that.
    std::string line = "SDK stand-in: " + record.className + "." + record.method + "(" +
                       engine::JavaArgumentsText(record.args) + ")";
    if (record.result.kind() != engine::JavaKind::Void) {
        line += " -> " + record.result.ToString();
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        ++callCount_;
        calls_.push_back(std::move(record));
        // With a limit of 1000, the 1001st call pushes out the first one, while callCount_ reads
        // 1001.
        while (calls_.size() > callLimit_) {
            calls_.pop_front();
        }
    }
    // Logged after the lock is released, so writing the log does not hold up other threads that
    // need the settings or the history.
    engine::Log::Info(line);
}

void VerumoSdkStandin::Define(engine::InProcessMembers& members, const std::string& owner,
                              const std::string& name, const std::string& signature, Body body) {
    std::weak_ptr<VerumoSdkStandin> weak = weak_from_this();
    members.DefineMethod(name, signature, [weak, owner, name, signature, body](Args args) {
        auto self = weak.lock();
        if (!self) {
            throw engine::JavaException("java.lang.IllegalStateException", "the SDK stand-in has shut down");
        }
        // Matched by the bare method name, so one entry covers all overloads and any class with a
        // method of that name. A failing call skips its body, which means no listener answer is
        // posted and no state changes.
        bool fails = self->settings().failingMethods.count(name) > 0;
        JavaValue result = fails ? JavaValue() : body(*self, args);
        // Recorded before the throw, so a forced failure still shows up in calls() and in the log,
        // with a void result.
        self->Record({owner, name, signature, {args.begin(), args.end()}, result});
        if (fails) {
            throw engine::JavaException("java.lang.RuntimeException", name + " failed (stand-in setting)");
        }
        return result;
    });
}

void VerumoSdkStandin::Answer(const JavaValue& listener, std::string method, std::vector<JavaValue> args) {
    // The arguments become a series of one call. An empty `args` is therefore still one call
    // without arguments, unlike an empty series, which calls nothing.
    AnswerSeries(listener, std::move(method), {std::move(args)});
}

void VerumoSdkStandin::AnswerSeries(const JavaValue& listener, std::string method,
                                    std::vector<std::vector<JavaValue>> calls) {
    // The cast yields null when the value holds no JavaProxy, whether it is empty or some other
    // object. The call itself still completes; just its answer is dropped.
    auto proxy = std::dynamic_pointer_cast<engine::JavaProxy>(listener.AsObject());
    if (!proxy) {
        engine::Log::Warning("SDK stand-in: no listener to answer with " + method);
        return;
    }
    // The delay is fixed when the answer is posted, so a later settings change does not move
    // answers already on their way. This takes lock_, so callers must have released it.
    auto delay = std::chrono::milliseconds(settings().answerDelayMs);
    // The lambda owns copies of the proxy, the name and the arguments, since the caller's are gone
    // by the time it runs. The whole series is one task, which keeps its order; posted as separate
    // tasks, the calls could overlap on several threads.
    threads_->Post(delay, [proxy, method, calls] {
        for (const auto& args : calls) {
            proxy->Invoke(method, args);
        }
    });
}

void VerumoSdkStandin::DefineAll() {
    DefineBridge();
    DefineOfferwall();
    DefinePlatform();
}

void VerumoSdkStandin::DefineBridge() {
    auto& c = java_->DefineClass(kBridgeClass);
    const std::string k = kBridgeClass;
    // Body for methods without an effect. They still go through Define, so they are recorded and
    // can be made to fail.
    auto nothing = [](VerumoSdkStandin&, Args) { return JavaValue(); };

    Define(c, k, "GetInitState", "(" VERUMO_LISTENER("VerumoBridgeListener") ")V",
           [](VerumoSdkStandin& s, Args a) { return s.Init(a); });
    Define(c, k, "InitAds", "()V", nothing);
    Define(c, k, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", nothing);

    Define(c, k, "ShowRewardVideoAd", "(Ljava/lang/String;" VERUMO_LISTENER("OnRewardRevListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               // One copy serves both the outcome and the revenue, so they belong together. A
               // revenue of 0.01 gives onReward(0.01), none gives onReward(), and the Close
               // outcome posts no answer.
               StandinSettings now = s.settings();
               if (now.rewardOutcome == StandinSettings::RewardOutcome::Reward) {
                   s.Answer(a[1], "onReward",
                            now.rewardRevenue ? std::vector<JavaValue>{JavaValue::Double(*now.rewardRevenue)}
                                              : std::vector<JavaValue>{});
               }
               return JavaValue();
           });
    Define(c, k, "RewardAdIsReady", "(Ljava/lang/String;)Z",
           [](VerumoSdkStandin& s, Args) { return JavaValue::Boolean(s.settings().rewardReady); });
    // Shared by both overloads below: the listener is the last argument in each, at index 1
    // without the boolean and at index 2 with it.
    auto closed = [](VerumoSdkStandin& s, Args a) {
        s.Answer(a.back(), "onClosed", {});
        return JavaValue();
    };
    Define(c, k, "ShowInterstitialAd", "(Ljava/lang/String;" VERUMO_LISTENER("OnInterstitialListener") ")V",
           closed);
    Define(c, k, "ShowInterstitialAd", "(Ljava/lang/String;Z" VERUMO_LISTENER("OnInterstitialListener") ")V",
           closed);
    auto interstitialReady = [](VerumoSdkStandin& s, Args) {
        return JavaValue::Boolean(s.settings().interstitialReady);
    };
    Define(c, k, "InterstitialIsReady", "(Ljava/lang/String;)Z", interstitialReady);
    Define(c, k, "InterstitialIsReady", "(Ljava/lang/String;Z)Z", interstitialReady);
    Define(c, k, "ShowOpenAd", "()V", nothing);
    Define(c, k, "LoadOpenAd", "()V", nothing);
    Define(c, k, "CreateBanner", "(IIZII)V", nothing);
    Define(c, k, "ClearBanner", "()V", nothing);
    Define(c, k, "showMediationDebugger", "()V", nothing);

    Define(c, k, "Pay", "(Ljava/lang/String;" VERUMO_LISTENER("OnPayListener") ")V",
           [](VerumoSdkStandin& s, Args a) { return s.Pay(a); });
    Define(c, k, "QueryAllPurchases", "(Ljava/lang/Object;)V", nothing);
    Define(c, k, "queryProductInfo", "(Ljava/lang/String;" VERUMO_LISTENER("OnqueryProductInfoListener") ")V",
           [](VerumoSdkStandin& s, Args a) { return s.QueryProducts(a); });
    // Ownership is looked up at the time of the call, not when the answer is delivered.
    Define(c, k, "GetPurchased", "(Ljava/lang/String;" VERUMO_LISTENER("OnGetPurchasedListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               bool owned = s.settings().owned.count(a[0].AsString()) > 0;
               s.Answer(a[1], "onResult", {JavaValue::Boolean(owned)});
               return JavaValue();
           });
    Define(c, k, "CanPay", "()Z",
           [](VerumoSdkStandin& s, Args) { return JavaValue::Boolean(s.settings().canPay); });

    Define(c, k, "GGAppReview", "()V", nothing);
    Define(c, k, "Vibrator", "([J)V", nothing);
    Define(c, k, "CheckLogin", "()Z",
           [](VerumoSdkStandin& s, Args) { return JavaValue::Boolean(s.settings().loggedIn); });
    Define(c, k, "ShowGDRP", "()V", nothing);
    // The login state lives in the settings, so this changes the live copy, and CheckLogin returns
    // false from here on.
    Define(c, k, "Logout", "()V", [](VerumoSdkStandin& s, Args) {
        s.Configure([](StandinSettings& now) { now.loggedIn = false; });
        return JavaValue();
    });
    // The leading boolean is ignored. It puts the listener at index 1, whereas GuestLogin has it
    // at index 0.
    Define(c, k, "Login", "(Z" VERUMO_LISTENER("OnLoginCallback") ")V",
           [](VerumoSdkStandin& s, Args a) { return s.Login(a[1]); });
    Define(c, k, "GuestLogin", "(" VERUMO_LISTENER("OnLoginCallback") ")V",
           [](VerumoSdkStandin& s, Args a) { return s.Login(a[0]); });
    Define(c, k, "GetAdjustIdFromLocal", "()Ljava/lang/String;",
           [](VerumoSdkStandin& s, Args) { return JavaValue::String(s.settings().adjustId); });
    Define(c, k, "CreateChannel", "()V", nothing);
    Define(c, k, "GetFCMToken", "()Ljava/lang/String;",
           [](VerumoSdkStandin& s, Args) { return JavaValue::String(s.settings().fcmToken); });
    Define(c, k, "hasNotificationPermission", "()Z",
           [](VerumoSdkStandin& s, Args) { return JavaValue::Boolean(s.settings().notificationPermission); });
    Define(c, k, "RequestNotificationPermission", "()V", nothing);
    Define(c, k, "GetGoogleAdid", "(" VERUMO_LISTENER("OnGetStringListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               s.Answer(a[0], "onResult", {Text(s.settings().googleAdid)});
               return JavaValue();
           });
}

// The four values are matched by position, so their order and types have to agree with the
// listener's onResult.
JavaValue VerumoSdkStandin::Init(Args args) {
    StandinSettings now = settings();
    Answer(args[0], "onResult",
           {Text(now.adid), JavaValue::Boolean(now.isOrganic), Text(now.network), Text(now.adgroup)});
    return {};
}

JavaValue VerumoSdkStandin::Pay(Args args) {
    StandinSettings now = settings();
    // The tests run from left to right and each needs the one before: the key can be looked up
    // once the value is known to be an object. An order such as {"productId": 5} is answered with
    // onError and payFailedCode, whatever payOutcome says.
    auto order = engine::Json::Parse(args[0].AsString());
    if (!order || !order.value().is_object() || !order.value().contains("productId") ||
        !order.value()["productId"].is_string()) {
        Answer(args[1], "onError",
               {JavaValue::Int(now.payFailedCode),
                JavaValue::String("The order is not a JSON object with a productId")});
        return {};
    }
    std::string productId = order.value()["productId"].get<std::string>();
    switch (now.payOutcome) {
        case StandinSettings::PayOutcome::Paid: {
            std::uint64_t number;
            {
                // Counts under the lock, so two payments at once get different numbers; the first
                // paid order is "STANDIN.1". The inner block ends the lock before Answer, which
                // locks the same mutex to read the delay.
                std::lock_guard<std::mutex> guard(lock_);
                number = ++orders_;
            }
            Answer(args[1], "onPayed",
                   {JavaValue::String("STANDIN." + std::to_string(number)), JavaValue::String(productId)});
            break;
        }
        case StandinSettings::PayOutcome::Failed:
            Answer(args[1], "onError",
                   {JavaValue::Int(now.payFailedCode), JavaValue::String(now.payFailedMessage)});
            break;
        case StandinSettings::PayOutcome::Cancelled:
            Answer(args[1], "onError",
                   {JavaValue::Int(now.payCancelledCode), JavaValue::String(now.payCancelledMessage)});
            break;
    }
    return {};
}

// Takes a JSON object whose keys are the product ids; the values are ignored. Parsing is set not
// to throw, so malformed text yields a value that is not an object, and the listener then gets an
// empty text.
JavaValue VerumoSdkStandin::QueryProducts(Args args) {
    StandinSettings now = settings();
    std::string text;
    // Ordered: the prices come back in the order they were asked for.
    auto ids = nlohmann::ordered_json::parse(args[0].AsString(), nullptr, false);
    if (ids.is_object()) {
        for (const auto& [id, value] : ids.items()) {
            // Ids without a price row are left out. If {"gems":0,"coins":0} is asked for and the
            // rows are USD 4.99 and USD 1.99, the text is "gems|USD|4.99&coins|USD|1.99". The "&"
            // depends on the text so far, not on the position, so a skipped first id leaves no
            // stray separator.
            auto row = now.products.find(id);
            if (row != now.products.end()) {
                text +=
                    (text.empty() ? "" : "&") + id + "|" + row->second.priceLocale + "|" + row->second.price;
            }
        }
    }
    Answer(args[1], "onQuery", {JavaValue::String(text)});
    return {};
}

JavaValue VerumoSdkStandin::Login(const JavaValue& listener) {
    StandinSettings now = settings();
    if (now.loginOutcome == StandinSettings::LoginOutcome::Success) {
        // Set before the answer is posted, so a game that calls CheckLogin from within onSuccess
        // already sees true. A failed login leaves the earlier state as it was.
        Configure([](StandinSettings& s) { s.loggedIn = true; });
        Answer(listener, "onSuccess", {JavaValue::Int(now.loginCode), JavaValue::String(now.loginUid)});
    } else {
        Answer(listener, "onFail",
               {JavaValue::Int(now.loginFailCode), JavaValue::String(now.loginFailMessage)});
    }
    return {};
}

void VerumoSdkStandin::DefineOfferwall() {
    auto& c = java_->DefineClass(kOfferwallClass);
    const std::string k = kOfferwallClass;
    auto nothing = [](VerumoSdkStandin&, Args) { return JavaValue(); };
    Define(c, k, "initSDK", "(" TAPJOY_LISTENER("OnInitSdkListener") "Ljava/lang/String;)V",
           [](VerumoSdkStandin& s, Args a) {
               s.Answer(a[0], "onReady", {});
               return JavaValue();
           });
    Define(c, k, "ShowOfferwall", "(" TAPJOY_LISTENER("OnOfferwallListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               s.Answer(a[0], "onClosed", {});
               return JavaValue();
           });
    Define(c, k, "GetOfferwall", "(" TAPJOY_LISTENER("OnGetOfferwallListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               std::vector<std::vector<JavaValue>> answers;
               // The loop range refers to a member of the temporary copy, which keeps that copy
               // alive until the loop ends.
               for (std::int32_t credits : s.settings().offerwallCredits) {
                   answers.push_back({JavaValue::Int(credits)});
               }
               // Credits of 10 and 25 arrive as onCredited(10), then onCredited(25), after one
               // delay. Without credits nothing is posted. The list is not used up, so the next
               // call reports the same credits again.
               if (!answers.empty()) {
                   s.AnswerSeries(a[0], "onCredited", std::move(answers));
               }
               return JavaValue();
           });
    Define(c, k, "GetOfferwallBalance", "(" TAPJOY_LISTENER("OnGetOfferwallBalanceListener") ")V",
           [](VerumoSdkStandin& s, Args a) {
               s.Answer(a[0], "onCredited", {JavaValue::Int(s.settings().offerwallBalance)});
               return JavaValue();
           });
    Define(c, k, "setID", "(Ljava/lang/String;)V", nothing);
    Define(c, k, "AddkeyISname", "(Ljava/lang/String;Ljava/lang/String;)V", nothing);
    Define(c, k, "setUserLevel", "(Ljava/lang/String;)V", nothing);
    Define(c, k, "setUserCohortVariable", "(ILjava/lang/String;)V", nothing);
}

// Builds the chain from the inside out, because each getter captures the object it returns. Those
// captures keep the objects alive, and every read hands out the same instance.
void VerumoSdkStandin::DefinePlatform() {
    // currentActivity -> getResources() -> getConfiguration() -> locale -> getCountry()
    auto locale = std::make_shared<engine::InProcessObject>("java.util.Locale");
    Define(locale->members(), "java.util.Locale", "getCountry", "()Ljava/lang/String;",
           [](VerumoSdkStandin& s, Args) { return JavaValue::String(s.settings().country); });
    auto configuration = std::make_shared<engine::InProcessObject>("android.content.res.Configuration");
    configuration->members().DefineField("locale", "Ljava/util/Locale;",
                                         [locale] { return JavaValue::Object(locale, "java.util.Locale"); });
    auto resources = std::make_shared<engine::InProcessObject>("android.content.res.Resources");
    Define(resources->members(), "android.content.res.Resources", "getConfiguration",
           "()Landroid/content/res/Configuration;", [configuration](VerumoSdkStandin&, Args) {
               return JavaValue::Object(configuration, "android.content.res.Configuration");
           });
    // getApplicationInfo() -> sourceDir: where the application's package lies.
    auto info = std::make_shared<engine::InProcessObject>("android.content.pm.ApplicationInfo");
    std::weak_ptr<VerumoSdkStandin> weak = weak_from_this();
    info->members().DefineField("sourceDir", "Ljava/lang/String;", [weak] {
        auto self = weak.lock();
        std::string dir = self ? self->settings().sourceDir : std::string();
        if (dir.empty()) {
            std::error_code ec;
            // The error_code overload does not throw: if the link cannot be read, the path is
            // empty and the game gets an empty String.
            dir = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        }
        return JavaValue::String(dir);
    });
    auto activity = std::make_shared<engine::InProcessObject>("android.app.Activity");
    Define(activity->members(), "android.app.Activity", "getApplicationInfo",
           "()Landroid/content/pm/ApplicationInfo;", [info](VerumoSdkStandin&, Args) {
               return JavaValue::Object(info, "android.content.pm.ApplicationInfo");
           });
    Define(activity->members(), "android.app.Activity", "getResources", "()Landroid/content/res/Resources;",
           [resources](VerumoSdkStandin&, Args) {
               return JavaValue::Object(resources, "android.content.res.Resources");
           });
    DefineIntents(activity->members());
    // The entry point of the chain: this field holds on to the activity and, through its getters,
    // to everything behind it.
    java_->DefineClass(engine::kJavaPlayerClass)
        .DefineField("currentActivity", "Landroid/app/Activity;",
                     [activity] { return JavaValue::Object(activity, "android.app.Activity"); });
}

}  // namespace standin
