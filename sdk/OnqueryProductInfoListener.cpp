/*
 * Turns the SDK's product text into rows and hands them to a stored callback. The native
 * onIosResult finds the last created listener and joins the bound route at onQuery, which calls
 * ParseProductInfo; that uses Split first for the entries and then for the parts of each entry.
 */
#include "sdk/OnqueryProductInfoListener.h"

#include <string_view>

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<OnqueryProductInfoListener>& Last() {
    static LastInstance<OnqueryProductInfoListener> last;
    return last;
}

// Returns at least one part and keeps empty ones: "a&&b" gives "a", "", "b". The views point into
// the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        // After a trailing separator start equals the text's size, which substr accepts, giving a
        // last empty part.
        start = at + 1;
    }
}
}  // namespace

OnqueryProductInfoListener::OnqueryProductInfoListener(Token, onPayedDelegate onQueryDelegate)
    : JavaProxy(kJavaInterface), callbackonQuery(std::move(onQueryDelegate)) {
    Bind("onQuery", &OnqueryProductInfoListener::onQuery);
}

std::shared_ptr<OnqueryProductInfoListener> OnqueryProductInfoListener::Create(onPayedDelegate onQuery) {
    auto listener = std::make_shared<OnqueryProductInfoListener>(Token{}, std::move(onQuery));
    Last().Set(listener);
    return listener;
}

std::vector<ActionOrd> OnqueryProductInfoListener::ParseProductInfo(const std::string& text) {
    std::vector<ActionOrd> rows;
    for (std::string_view entry : Split(text, '&')) {
        if (entry.empty()) {
            continue;
        }
        auto parts = Split(entry, '|');
        // Only the count matters: "p1||5" makes a row with an empty middle part, while "p1|5" is
        // skipped.
        if (parts.size() < 3) {
            continue;
        }
        rows.push_back({std::string(parts[0]), std::string(parts[1]), std::string(parts[2])});
    }
    return rows;
}

void OnqueryProductInfoListener::onQuery(const std::string& orderCode) {
    std::vector<ActionOrd> rows = ParseProductInfo(orderCode);
    // The callback also runs when no row was parsed and then gets an empty list.
    if (!callbackonQuery.empty()) {
        callbackonQuery(rows);
    }
}

std::shared_ptr<OnqueryProductInfoListener> OnqueryProductInfoListener::instance() {
    return Last().Get();
}

void OnqueryProductInfoListener::onIosResult(const std::string& text) {
    RunNativeEntry("OnqueryProductInfoListener.onIosResult", [&] {
        auto last = instance();
        if (!last) {
            return;
        }
        engine::Log::Info("onIosResult_onPayed : " + text);
        last->onQuery(text);
    });
}

}  // namespace VerumoSDK
