/*
 * Fills StandinSettings from JSON, starting from its defaults and overwriting the members that are
 * present. A Reader handles one object, and nested readers share a single error text; once that is
 * set, lookups find nothing and the remaining reads do nothing. FromJson hands the error to its
 * caller, while Load logs it and falls back to the full defaults, so a partly read object is never
 * returned.
 */
#include "sdk/standin/StandinSettings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace standin {
namespace {

using nlohmann::json;

// Reads typed members of one object; the first wrong one is kept as the error.
class Reader {
public:
    // The object and the error text are held by reference and must outlive the reader. A nested
    // path ends in a dot, such as "ads.", so a key can be appended directly.
    Reader(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    // Null means there is nothing to read: the key is absent, the value is not an object, or an
    // earlier error stands. The typed readers then leave their output untouched, which is how
    // defaults survive.
    const json* Member(const char* key) {
        if (!error_.empty() || !object_.is_object()) {
            return nullptr;
        }
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    void Fail(const char* key, const char* wanted) {
        // Keeps the first error. For path "ads." and key "rewardReady" the text begins with
        // "ads.rewardReady" in quotes, followed by what was wanted.
        if (error_.empty()) {
            error_ = "\"" + path_ + key + "\" must be " + wanted;
        }
    }

    void Bool(const char* key, bool& out) {
        if (const json* v = Member(key)) {
            // The cast to void gives both branches the type of Fail, which the conditional
            // operator needs.
            v->is_boolean() ? void(out = v->get<bool>()) : Fail(key, "true or false");
        }
    }

    void Int(const char* key, std::int32_t& out) {
        if (const json* v = Member(key)) {
            // The range is checked before the cast, so no digits are lost. A value written as 2.0
            // is a floating-point number in JSON terms and is refused.
            IsInt32(*v) ? void(out = static_cast<std::int32_t>(v->get<std::int64_t>()))
                        : Fail(key, "a 32-bit whole number");
        }
    }

    void Text(const char* key, std::string& out) {
        if (const json* v = Member(key)) {
            v->is_string() ? void(out = v->get<std::string>()) : Fail(key, "a text");
        }
    }

    // A text that may be null (sent to the game as a null String).
    void NullableText(const char* key, std::optional<std::string>& out) {
        Nullable(key, out, IsText, "a text or null");
    }

    void NullableNumber(const char* key, std::optional<double>& out) {
        Nullable(key, out, IsNumber, "a number or null");
    }

    void TextSet(const char* key, std::set<std::string>& out) { List(key, out, IsText, "a list of texts"); }

    void IntList(const char* key, std::vector<std::int32_t>& out) {
        List(key, out, IsInt32, "a list of 32-bit whole numbers");
    }

    template <class E>
    void Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices,
                const char* wanted) {
        // Names must match exactly, including case: "Reward" does not select "reward". An unknown
        // name and a value that is not a text give the same error.
        if (const json* v = Member(key)) {
            if (v->is_string()) {
                for (const auto& [name, value] : choices) {
                    if (v->get<std::string>() == name) {
                        out = value;
                        return;
                    }
                }
            }
            Fail(key, wanted);
        }
    }

    // A nested object, read by `read`; absent is fine, any other type is an error.
    template <class F>
    void Object(const char* key, F read) {
        if (const json* v = Member(key)) {
            if (!v->is_object()) {
                Fail(key, "an object");
                return;
            }
            // The inner reader writes to the same error text, so a wrong member inside also stops
            // the reads that follow outside.
            Reader inner(*v, path_ + key + ".", error_);
            read(inner);
        }
    }

    const json& object() const { return object_; }
    const std::string& path() const { return path_; }
    std::string& error() { return error_; }

private:
    static bool IsText(const json& v) { return v.is_string(); }
    static bool IsNumber(const json& v) { return v.is_number(); }
    static bool IsInt32(const json& v) {
        // Tested first because is_number_integer is also true for unsigned values. 2147483647
        // passes, 2147483648 does not; negative numbers go to the signed check below, which
        // accepts down to -2147483648.
        if (v.is_number_unsigned()) {
            // Read as unsigned: a huge value would wrap to a small one as a signed number.
            return v.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        }
        return v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    }

    // A value that `fits`, or null.
    template <class T, class Fits>
    void Nullable(const char* key, std::optional<T>& out, Fits fits, const char* wanted) {
        if (const json* v = Member(key)) {
            // An explicit null clears the default, whereas an absent key keeps it.
            if (v->is_null()) {
                out.reset();
            } else if (fits(*v)) {
                out = v->get<T>();
            } else {
                Fail(key, wanted);
            }
        }
    }

    // A list whose items all `fit`; one that does not fails the whole list and keeps `out`.
    template <class Items, class Fits>
    void List(const char* key, Items& out, Fits fits, const char* wanted) {
        if (const json* v = Member(key)) {
            // Collected apart from the output, so a bad item late in the list cannot leave it half
            // replaced. An empty list is valid and empties the output.
            Items items;
            bool ok = v->is_array();
            for (const json& item : ok ? *v : json::array()) {
                ok = ok && fits(item);
                if (ok) {
                    // Inserting at the end suits both containers: a vector keeps order and
                    // duplicates, while in a set the position is just a hint and ["a","a"] becomes
                    // one entry.
                    items.insert(items.end(), item.get<typename Items::value_type>());
                }
            }
            ok ? void(out = std::move(items)) : Fail(key, wanted);
        }
    }

    const json& object_;
    std::string path_;
    std::string& error_;
};

}  // namespace

engine::Result<StandinSettings> StandinSettings::FromJson(const std::string& text) {
    auto parsed = engine::Json::Parse(text);
    if (!parsed) {
        return engine::Result<StandinSettings>::Failure("not valid JSON: " + parsed.error());
    }
    const json& root = parsed.value();
    if (!root.is_object()) {
        return engine::Result<StandinSettings>::Failure("the settings must be one JSON object");
    }
    StandinSettings s;
    std::string error;
    Reader r(root, "", error);
    // The locals start from the defaults, so an absent key goes through the same range checks as a
    // given one.
    std::int32_t delay = s.answerDelayMs, threads = s.answerThreads;
    r.Int("answerDelayMs", delay);
    r.Int("answerThreads", threads);
    // A type error found above takes precedence over the range messages. A delay of 0 is allowed.
    if (error.empty() && delay < 0) {
        error = "\"answerDelayMs\" must not be negative";
    }
    if (error.empty() && (threads < 1 || threads > 16)) {
        error = "\"answerThreads\" must be from 1 to 16";
    }
    s.answerDelayMs = delay;
    s.answerThreads = threads;
    r.Object("init", [&](Reader& o) {
        o.NullableText("adid", s.adid);
        o.Bool("isOrganic", s.isOrganic);
        o.NullableText("network", s.network);
        o.NullableText("adgroup", s.adgroup);
    });
    r.Object("ads", [&](Reader& o) {
        o.Bool("rewardReady", s.rewardReady);
        o.Choice("rewardOutcome", s.rewardOutcome,
                 {{"reward", RewardOutcome::Reward}, {"close", RewardOutcome::Close}},
                 "\"reward\" or \"close\"");
        o.NullableNumber("rewardRevenue", s.rewardRevenue);
        o.Bool("interstitialReady", s.interstitialReady);
    });
    r.Object("purchase", [&](Reader& o) {
        o.Choice("outcome", s.payOutcome,
                 {{"paid", PayOutcome::Paid},
                  {"failed", PayOutcome::Failed},
                  {"cancelled", PayOutcome::Cancelled}},
                 "\"paid\", \"failed\" or \"cancelled\"");
        o.Int("failedCode", s.payFailedCode);
        o.Text("failedMessage", s.payFailedMessage);
        o.Int("cancelledCode", s.payCancelledCode);
        o.Text("cancelledMessage", s.payCancelledMessage);
        o.Bool("canPay", s.canPay);
        o.TextSet("owned", s.owned);
        o.Object("products", [&](Reader& p) {
            // Keys here are free product ids, not fixed names. A given object replaces the default
            // products as a whole, without merging, and an empty one leaves no products.
            std::map<std::string, Price> products;
            for (const auto& [id, row] : p.object().items()) {
                if (!row.is_object()) {
                    p.Fail(id.c_str(), "an object with \"priceLocale\" and \"price\"");
                    // The incomplete map is still stored after this, but the error makes FromJson
                    // discard the whole result.
                    break;
                }
                Price price;
                // The path grows with the id: a numeric price under "gem" is reported as
                // "purchase.products.gem.price" must be a text.
                Reader pr(row, p.path() + id + ".", p.error());
                pr.Text("priceLocale", price.priceLocale);
                pr.Text("price", price.price);
                products[id] = price;
            }
            s.products = std::move(products);
        });
    });
    r.Object("login", [&](Reader& o) {
        o.Choice("outcome", s.loginOutcome,
                 {{"success", LoginOutcome::Success}, {"fail", LoginOutcome::Fail}},
                 "\"success\" or \"fail\"");
        o.Int("code", s.loginCode);
        o.Text("uid", s.loginUid);
        o.Int("failCode", s.loginFailCode);
        o.Text("failMessage", s.loginFailMessage);
        o.Bool("loggedIn", s.loggedIn);
    });
    r.Object("device", [&](Reader& o) {
        o.Text("country", s.country);
        o.Text("sourceDir", s.sourceDir);
        o.Text("adjustId", s.adjustId);
        o.Text("fcmToken", s.fcmToken);
        o.NullableText("googleAdid", s.googleAdid);
        o.Bool("notificationPermission", s.notificationPermission);
    });
    r.Object("offerwall", [&](Reader& o) {
        o.IntList("credits", s.offerwallCredits);
        o.Int("balance", s.offerwallBalance);
    });
    r.TextSet("failingMethods", s.failingMethods);
    // One check at the end is enough, since reads after the first error change nothing. The error
    // reported is the first in the order read above, not in the order of the JSON text.
    if (!error.empty()) {
        return engine::Result<StandinSettings>::Failure(error);
    }
    return s;
}

// Never reports failure to the caller. A missing file is a normal case and logged as information;
// an unreadable or invalid one is logged as an error, and all three give the defaults.
StandinSettings StandinSettings::Load(const std::string& path) {
    if (!engine::Files::Exists(path)) {
        engine::Log::Info("SDK stand-in: no settings at " + path + ", using the defaults");
        return {};
    }
    auto text = engine::Files::ReadAll(path);
    if (!text) {
        engine::Log::Error("SDK stand-in: cannot read " + path + " (" + text.error() +
                           "), using the defaults");
        return {};
    }
    auto settings = FromJson(text.value());
    if (!settings) {
        engine::Log::Error("SDK stand-in: " + path + ": " + settings.error() + "; using the defaults");
        return {};
    }
    return std::move(settings).value();
}

}  // namespace standin
