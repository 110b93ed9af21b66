/*
 * Keeps one process-wide settings object, read from a JSON asset on first use and replaced by
 * built-in defaults when the asset cannot be loaded. A single field table drives both directions:
 * FromJson and ToJson walk it and hand each entry to a reader or writer chosen by the member's
 * type. Instance goes through NullableInstance, which registers the asset loader, loads the file
 * and copies the result into a static slot. The accessors for the app id and client token pick
 * their entry from that object by the Android app index. Change callbacks sit in a separate static
 * list, so resetting the settings does not drop them.
 */
#include "sdk/VerumoSettings.h"

#include <algorithm>
#include <limits>

#include "engine/base/Json.h"
#include "engine/core/Resources.h"

namespace VerumoSDK {
namespace {

using json = nlohmann::json;
using S = VerumoSettings;

// Owns the settings object; an empty slot means nothing has been loaded or created yet. Being a
// function-local static, it is built on first use, so it also works when called during the
// start-up of other static objects.
std::unique_ptr<VerumoSettings>& Slot() {
    static std::unique_ptr<VerumoSettings> instance;
    return instance;
}

std::vector<VerumoSettings::OnChangeCallback>& Callbacks() {
    static std::vector<VerumoSettings::OnChangeCallback> callbacks;
    return callbacks;
}

// Strips the space character and the control characters from tab to carriage return, independent
// of the locale.
std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at `begin`, so text made up only of blanks gives an empty range
    // and not a reversed one. For "  ab " begin is at 2 and end at 4, which leaves "ab".
    auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

// The entry at the Android app index, trimmed; "" when there is none.
std::string SelectedEntry(const VerumoSettings::TextList& list) {
    const std::int32_t index = VerumoSettings::SelectedAndroidAppIndex();
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        return "";
    }
    return Trimmed((*list)[static_cast<std::size_t>(index)]);
}

// Two kinds of empty are kept apart: no value at all means the JSON has the wrong type, while a
// null list is the valid reading of JSON null. So null gives a null list, [] an empty one, and
// ["a", 1] is rejected as a whole.
std::optional<VerumoSettings::TextList> ReadTextList(const json& value) {
    if (value.is_null()) {
        return VerumoSettings::TextList{};
    }
    if (!value.is_array()) {
        return std::nullopt;
    }
    auto list = std::make_shared<std::vector<std::string>>();
    for (const json& item : value) {
        if (!item.is_string()) {
            return std::nullopt;
        }
        list->push_back(item.get<std::string>());
    }
    return list;
}

// Mirrors ReadTextList: a null list is written as null and an empty one as [], so the difference
// survives saving and loading.
json WriteTextList(const VerumoSettings::TextList& list) {
    return list ? json(*list) : json(nullptr);
}

// Reads one field strictly: false when the JSON value cannot be a value of the field's type.
bool ReadField(VerumoSettings& s, const VerumoSettings::FieldRef& ref, const json& value) {
    // One overload for each member type a FieldRef can hold. std::visit needs them all, so adding
    // a type to FieldRef does not compile until it is handled here and in the Writer of
    // WriteField.
    struct Reader {
        VerumoSettings& s;
        const json& value;
        bool operator()(std::int32_t S::*f) const {
            // Unsigned numbers are tested first because is_number_integer is true for them too.
            // Reading 18446744073709551615 as a signed 64-bit value would wrap to -1 and slip
            // through the range check below.
            if (value.is_number_unsigned()) {
                const auto n = value.get<std::uint64_t>();
                if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                    return false;
                }
                s.*f = static_cast<std::int32_t>(n);
                return true;
            }
            // Turns away everything that is not a whole number, including 1.0, which the JSON
            // library stores as a floating-point value.
            if (!value.is_number_integer()) {
                return false;
            }
            const auto n = value.get<std::int64_t>();
            // Compared in 64 bits before narrowing: -2147483648 is accepted and -2147483649 is
            // not.
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
                return false;
            }
            s.*f = static_cast<std::int32_t>(n);
            return true;
        }
        bool operator()(bool S::*f) const {
            // Numbers are not taken for booleans, so 0 or 1 in the asset is an error.
            if (!value.is_boolean()) {
                return false;
            }
            s.*f = value.get<bool>();
            return true;
        }
        bool operator()(std::string S::*f) const {
            // JSON null is refused here; only the optional string below can represent it.
            if (!value.is_string()) {
                return false;
            }
            s.*f = value.get<std::string>();
            return true;
        }
        bool operator()(std::optional<std::string> S::*f) const {
            if (value.is_null()) {
                s.*f = std::nullopt;
                return true;
            }
            if (!value.is_string()) {
                return false;
            }
            s.*f = value.get<std::string>();
            return true;
        }
        bool operator()(VerumoSettings::TextList S::*f) const {
            auto list = ReadTextList(value);
            if (!list) {
                return false;
            }
            s.*f = std::move(*list);
            return true;
        }
        bool operator()(VerumoSettings::SchemesList S::*f) const {
            if (value.is_null()) {
                s.*f = nullptr;
                return true;
            }
            if (!value.is_array()) {
                return false;
            }
            // Built aside and stored only after every entry has been read, so a bad entry leaves
            // the field untouched.
            auto entries = std::make_shared<std::vector<VerumoSettings::UrlSchemes>>();
            for (const json& item : value) {
                if (!item.is_object()) {
                    return false;
                }
                // Stays null when the entry has no "list", so {} and {"list": null} read the same.
                // Other keys of the entry are ignored.
                VerumoSettings::TextList schemes;
                if (item.contains("list")) {
                    auto list = ReadTextList(item["list"]);
                    if (!list) {
                        return false;
                    }
                    schemes = std::move(*list);
                }
                entries->emplace_back(std::move(schemes));
            }
            s.*f = std::move(entries);
            return true;
        }
    };
    return std::visit(Reader{s, value}, ref);
}

nlohmann::ordered_json WriteField(const VerumoSettings& s, const VerumoSettings::FieldRef& ref) {
    struct Writer {
        const VerumoSettings& s;
        json operator()(std::int32_t S::*f) const { return s.*f; }
        json operator()(bool S::*f) const { return s.*f; }
        json operator()(std::string S::*f) const { return s.*f; }
        json operator()(std::optional<std::string> S::*f) const {
            return (s.*f) ? json(*(s.*f)) : json(nullptr);
        }
        json operator()(VerumoSettings::TextList S::*f) const { return WriteTextList(s.*f); }
        json operator()(VerumoSettings::SchemesList S::*f) const {
            if (!(s.*f)) {
                return nullptr;
            }
            json entries = json::array();
            for (const auto& entry : *(s.*f)) {
                // The nested braces make an object with the single key "list", the shape the
                // reader above expects.
                entries.push_back({{"list", WriteTextList(entry.list)}});
            }
            return entries;
        }
    };
    // The writers produce plain json, and going through text turns it into the ordered type.
    // dump() throws on strings that are not valid UTF-8, so such a setting cannot be written.
    return nlohmann::ordered_json::parse(std::visit(Writer{s}, ref).dump());
}

// Settings assets live under "Settings/" as JSON files.
void RegisterLoaderOnce() {
    // Outlives ResetInstance, so a later reload uses the loader that is already registered.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    // Turns a path into settings in four steps: resolve the file, read it, parse it, convert it.
    // The first step that fails ends the load with its own message, and parse or field errors are
    // prefixed with the file name.
    engine::Resources::RegisterLoader<VerumoSettings>(
        [](std::string_view path) -> engine::LoadResult<VerumoSettings> {
            using Result = engine::LoadResult<VerumoSettings>;
            const auto file = engine::Resources::FilePath("Settings/" + std::string(path), ".json");
            if (!file) {
                return Result::Failure("unusable settings path: " + std::string(path));
            }
            std::string error;
            const auto text = engine::Resources::ReadFile(*file, &error);
            if (!text) {
                return Result::Failure(error);
            }
            const auto parsed = engine::Json::Parse(*text);
            if (!parsed.ok()) {
                return Result::Failure(file->string() + ": " + parsed.error());
            }
            auto settings = VerumoSettings::FromJson(parsed.value());
            if (!settings.ok()) {
                return Result::Failure(file->string() + ": " + settings.error());
            }
            // The loaded asset is shared and const, which is why NullableInstance makes its own
            // copy for callers to change.
            return Result(std::make_shared<const VerumoSettings>(std::move(settings).value()));
        });
}

}  // namespace

// Each list starts with one entry, so app index 0 finds something even without an asset. The
// default app id "0" is a placeholder that IsValidAppId rejects.
VerumoSettings::VerumoSettings()
    : clientTokens(std::make_shared<std::vector<std::string>>(1)),
      appIds(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"0"})),
      appLabels(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"App Name"})),
      appLinkSchemes(std::make_shared<std::vector<UrlSchemes>>(1)) {}

// The names are the keys in the asset, so changing one makes existing files lose that setting
// silently. A member missing from the table is neither loaded nor saved, and the table's order is
// the order in which ToJson writes.
const std::vector<VerumoSettings::Field>& VerumoSettings::Fields() {
    static const std::vector<Field> fields = {
        {"selectedAndroidAppIndex", &S::selectedAndroidAppIndex},
        {"selectedIOSAppIndex", &S::selectedIOSAppIndex},
        {"ggclientId", &S::ggclientId},
        {"andfacebookappId", &S::andfacebookappId},
        {"iosfacebookappId", &S::iosfacebookappId},
        {"clientTokens", &S::clientTokens},
        {"appIds", &S::appIds},
        {"appLabels", &S::appLabels},
        {"cookie", &S::cookie},
        {"logging", &S::logging},
        {"status", &S::status},
        {"xfbml", &S::xfbml},
        {"frictionlessRequests", &S::frictionlessRequests},
        {"androidKeystorePath", &S::androidKeystorePath},
        {"iosURLSuffix", &S::iosURLSuffix},
        {"appLinkSchemes", &S::appLinkSchemes},
        {"uploadAccessToken", &S::uploadAccessToken},
        {"autoLogAppEventsEnabled", &S::autoLogAppEventsEnabled},
        {"advertiserIDCollectionEnabled", &S::advertiserIDCollectionEnabled},
        {"andAdjustRetToken", &S::andAdjustRetToken},
        {"andAdjustToken", &S::andAdjustToken},
        {"andEventAdvToken", &S::andEventAdvToken},
        {"andEventActiveToken", &S::andEventActiveToken},
        {"andAppkey", &S::andAppkey},
        {"andRewordVideo", &S::andRewordVideo},
        {"andIntersVideo", &S::andIntersVideo},
        {"andBanner", &S::andBanner},
        {"andAppsflyerkey", &S::andAppsflyerkey},
        {"andFCM", &S::andFCM},
        {"andAutoInitSdk", &S::andAutoInitSdk},
        {"andfacebook_placement_ids", &S::andfacebook_placement_ids},
        {"andapplovin_sdk_key", &S::andapplovin_sdk_key},
        {"andadcolony_appId", &S::andadcolony_appId},
        {"andadcolony_allZoneIds", &S::andadcolony_allZoneIds},
        {"andmintegral_appId", &S::andmintegral_appId},
        {"andmintegral_appKey", &S::andmintegral_appKey},
        {"andpangle_app_id", &S::andpangle_app_id},
        {"andtapjoy_sdkKey", &S::andtapjoy_sdkKey},
        {"andvungle_appId", &S::andvungle_appId},
        {"andinmobi_accountid", &S::andinmobi_accountid},
        {"andengineads_gameId", &S::andengineads_gameId},
        {"andironsource_applicationKey", &S::andironsource_applicationKey},
        {"andchartboost_appId", &S::andchartboost_appId},
        {"andchartboost_appSignature", &S::andchartboost_appSignature},
        {"andfyber_appID", &S::andfyber_appID},
        {"andapplovin_rew", &S::andapplovin_rew},
        {"andapplovin_int", &S::andapplovin_int},
        {"andapplovin_ban", &S::andapplovin_ban},
        {"andAdmobAppId", &S::andAdmobAppId},
        {"andDefaultMAX", &S::andDefaultMAX},
        {"iosAdjustRetToken", &S::iosAdjustRetToken},
        {"iosAdjustToken", &S::iosAdjustToken},
        {"iosEventAdvToken", &S::iosEventAdvToken},
        {"iosEventActiveToken", &S::iosEventActiveToken},
        {"iosAppkey", &S::iosAppkey},
        {"iosRewordVideo", &S::iosRewordVideo},
        {"iosIntersVideo", &S::iosIntersVideo},
        {"iosBanner", &S::iosBanner},
        {"iosTapjoykey", &S::iosTapjoykey},
        {"iosInAppPurchase", &S::iosInAppPurchase},
        {"iosSignInWithApple", &S::iosSignInWithApple},
        {"iosAdmobAppId", &S::iosAdmobAppId},
        {"andAdmobOpenAdId", &S::andAdmobOpenAdId},
        {"andAdmobIsAutoOpenAd", &S::andAdmobIsAutoOpenAd},
        {"iosapplovin_rew", &S::iosapplovin_rew},
        {"iosapplovin_int", &S::iosapplovin_int},
        {"iosapplovin_ban", &S::iosapplovin_ban},
        {"iosapplovin_sdk_key", &S::iosapplovin_sdk_key},
        {"iosappsflyer_key", &S::iosappsflyer_key},
        {"iosappsflyer_appid", &S::iosappsflyer_appid},
        {"iosAdmobOpenAdId", &S::iosAdmobOpenAdId},
        {"iosAdmobIsAutoOpenAd", &S::iosAdmobIsAutoOpenAd},
        {"开发服地址", &S::开发服地址},
        {"正式服地址", &S::正式服地址},
        {"网络模块默认超时秒数", &S::网络模块默认超时秒数},
    };
    return fields;
}

engine::Result<VerumoSettings> VerumoSettings::FromJson(const nlohmann::json& json) {
    using R = engine::Result<VerumoSettings>;
    if (!json.is_object()) {
        return R::Failure("VerumoSettings: the asset is not a JSON object");
    }
    // Starts from the defaults, so a key absent from the asset keeps its default: {"appIds":
    // ["7"]} changes the app ids and nothing else. Keys that are not in the table are ignored.
    VerumoSettings settings;
    for (const Field& field : Fields()) {
        const auto it = json.find(field.name);
        // A key present with null is not the same as an absent one: it clears an optional string
        // or a list, and is an error for numbers, booleans and plain strings. One bad field fails
        // the whole asset, so half-read settings are not returned.
        if (it != json.end() && !ReadField(settings, field.ref, *it)) {
            return R::Failure(std::string("VerumoSettings: field ") + field.name +
                              " has the wrong type or is out of range");
        }
    }
    return settings;
}

// Writes every field of the table, those still at their defaults included. The ordered type keeps
// the insertion order, where plain json would sort the keys.
nlohmann::ordered_json VerumoSettings::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& field : Fields()) {
        out[field.name] = WriteField(*this, field.ref);
    }
    return out;
}

// Returns null when the asset cannot be loaded and leaves the slot empty, so the next call tries
// again. The slot keeps ownership of the object, and callers must not delete it.
VerumoSettings* VerumoSettings::NullableInstance() {
    if (!Slot()) {
        RegisterLoaderOnce();
        if (const auto loaded = engine::Resources::Load<VerumoSettings>(kAssetName)) {
            Slot() = std::make_unique<VerumoSettings>(*loaded);
        }
    }
    return Slot().get();
}

VerumoSettings& VerumoSettings::Instance() {
    if (VerumoSettings* loaded = NullableInstance()) {
        return *loaded;
    }
    // The defaults are stored in the slot, so from here on NullableInstance returns them too and
    // does not try the asset again until ResetInstance is called.
    Slot() = std::make_unique<VerumoSettings>();
    return *Slot();
}

// Destroys the object, so pointers and references obtained earlier become invalid. The next access
// goes through loading again.
void VerumoSettings::ResetInstance() {
    Slot().reset();
}

std::string VerumoSettings::AppId() {
    return SelectedEntry(Instance().appIds);
}

std::string VerumoSettings::ClientToken() {
    return SelectedEntry(Instance().clientTokens);
}

// The id is already trimmed, so " 0 " counts as the placeholder too. A missing list or an index
// out of range gives "" and is likewise invalid.
bool VerumoSettings::IsValidAppId() {
    const std::string id = AppId();
    return !id.empty() && id != "0";
}

// Duplicates are not filtered: a callback registered twice is called twice for each change.
void VerumoSettings::RegisterChangeEventCallback(OnChangeCallback callback) {
    Callbacks().push_back(std::move(callback));
}

void VerumoSettings::UnregisterChangeEventCallback(const OnChangeCallback& callback) {
    auto& callbacks = Callbacks();
    // Compares the handles and not the functions behind them, so the caller must pass the handle
    // it registered. Only the first match is removed, and an unknown one is ignored.
    const auto it = std::find(callbacks.begin(), callbacks.end(), callback);
    if (it != callbacks.end()) {
        callbacks.erase(it);
    }
}

void VerumoSettings::SettingsChanged() {
    // A copy: a callback may register or unregister others.
    const auto callbacks = Callbacks();
    // Since the round runs over the copy, a callback added during it is first called at the next
    // change, and one removed during it may still be called this time.
    for (const auto& callback : callbacks) {
        // Skips both a null handle and a handle to an empty function.
        if (callback && *callback) {
            (*callback)();
        }
    }
}

// Counts registrations, so duplicates and null handles are included.
std::size_t VerumoSettings::ChangeCallbackCount() {
    return Callbacks().size();
}

void VerumoSettings::ClearChangeCallbacks() {
    Callbacks().clear();
}

}  // namespace VerumoSDK
