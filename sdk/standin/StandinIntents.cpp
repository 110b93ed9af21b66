// The platform classes with which the game opens another app: an intent, an address, and the
// current activity starting the intent.

#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/java/JavaException.h"
#include "sdk/standin/VerumoSdkStandin.h"

namespace standin {
namespace {

using engine::JavaValue;
using Args = std::span<const JavaValue>;

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kActionView = "android.intent.action.VIEW";

// An android.net.Uri: the parsed text.
class StandinUri : public engine::InProcessObject {
public:
    explicit StandinUri(std::string text) : InProcessObject(kUri), text(std::move(text)) {}
    // Never changes after construction, so it is read without a lock, unlike an intent's fields.
    const std::string text;
};

// An android.content.Intent: what it was told.
class StandinIntent : public engine::InProcessObject {
public:
    StandinIntent() : InProcessObject(kIntent) {}
    // Guards fields, which the setters write and startActivity copies.
    std::mutex lock;
    StartedIntent fields;
};

std::shared_ptr<StandinIntent> IntentOf(const JavaValue& value) {
    // The cast yields null for an empty pointer and for an object of another class, so both end in
    // the same Java exception instead of a null dereference in startActivity.
    auto intent = std::dynamic_pointer_cast<StandinIntent>(value.AsObject());
    if (!intent) {
        throw engine::JavaException("java.lang.NullPointerException", "startActivity without an intent");
    }
    return intent;
}

}  // namespace

std::vector<StartedIntent> VerumoSdkStandin::startedIntents() const {
    std::lock_guard<std::mutex> guard(lock_);
    // A copy made under the lock, oldest first; later starts do not change what the caller holds.
    return {intents_.begin(), intents_.end()};
}

// Registers the chain a game call follows: parse wraps a text as a Uri, the Intent constructor
// builds an object with its own three setters, and startActivity records what those setters
// stored.
void VerumoSdkStandin::DefineIntents(engine::InProcessMembers& activity) {
    auto& intentClass = java_->DefineClass(kIntent);
    intentClass.DefineField("ACTION_VIEW", "Ljava/lang/String;", [] { return JavaValue::String(kActionView); });
    // Each setter returns the intent itself, as Java's do.
    Define(intentClass, kIntent, "<init>", "()V", [](VerumoSdkStandin&, Args) {
        auto intent = std::make_shared<StandinIntent>();
        // The setters are kept in the intent's own members, so a shared pointer in them would make
        // the intent own itself and never be freed.
        std::weak_ptr<StandinIntent> weak = intent;
        // Wraps an assignment to one field with what the setters share: take the intent's lock,
        // pass the first argument, and return the same intent so calls can be chained.
        const auto setter = [weak](auto&& assign) {
            return [weak, assign](Args args) {
                auto self = weak.lock();
                {
                    std::lock_guard<std::mutex> guard(self->lock);
                    assign(self->fields, args[0]);
                }
                return JavaValue::Object(self, kIntent);
            };
        };
        intent->members().DefineMethod(
            "setAction", "(Ljava/lang/String;)Landroid/content/Intent;",
            setter([](StartedIntent& f, const JavaValue& v) { f.action = v.AsString(); }));
        intent->members().DefineMethod(
            "setPackage", "(Ljava/lang/String;)Landroid/content/Intent;",
            setter([](StartedIntent& f, const JavaValue& v) { f.packageName = v.AsString(); }));
        intent->members().DefineMethod(
            "setData", "(Landroid/net/Uri;)Landroid/content/Intent;",
            setter([](StartedIntent& f, const JavaValue& v) {
                auto uri = std::dynamic_pointer_cast<StandinUri>(v.AsObject());
                // Anything that is not a StandinUri clears the data to an empty text instead of
                // failing.
                f.data = uri ? uri->text : std::string();
            }));
        return JavaValue::Object(intent, kIntent);
    });
    Define(java_->DefineClass(kUri), kUri, "parse", "(Ljava/lang/String;)Landroid/net/Uri;",
           [](VerumoSdkStandin&, Args args) {
               // The text is kept as given; no address is checked or rejected here.
               return JavaValue::Object(std::make_shared<StandinUri>(args[0].AsString()), kUri);
           });
    Define(activity, "android.app.Activity", "startActivity", "(Landroid/content/Intent;)V",
           [](VerumoSdkStandin& self, Args args) {
               const auto intent = IntentOf(args[0]);
               StartedIntent started;
               {
                   // Copies the fields so that later setters cannot alter the record. This lock is
                   // released before the one on the SDK object is taken, so the two are not held
                   // together here.
                   std::lock_guard<std::mutex> guard(intent->lock);
                   started = intent->fields;
               }
               engine::Log::Info("SDK stand-in: started Intent { act=" + started.action + " dat=" + started.data +
                                 " pkg=" + started.packageName + " }");
               std::lock_guard<std::mutex> guard(self.lock_);
               self.intents_.push_back(std::move(started));
               // Keeps the newest entries: with a limit of 3, a fourth start drops the first. A
               // limit of 0 drops even the one just added.
               while (self.intents_.size() > self.callLimit_) {
                   self.intents_.pop_front();
               }
               return JavaValue();
           });
}

}  // namespace standin
