#include "net/protocol/Protocol.h"

#include <chrono>
#include <ctime>

#include "engine/base/Json.h"
#include "engine/base/Md5.h"
#include "engine/base/Url.h"
#include "engine/base/Utf8.h"

namespace VerumoFW {
namespace {

long UtcOffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::string Protocol::Md5(std::string_view text) {
    return engine::Md5::Hex(text);
}

std::string Protocol::EscapeValue(std::string_view value) {
    return engine::Url::Encode(value);
}

std::string Protocol::UrlDecode(std::string_view text) {
    return engine::Url::Decode(text);
}

std::string Protocol::UrlDecodeBytes(std::string_view text) {
    return engine::Url::DecodeBytes(text);
}

std::string Protocol::Signature(const Params& params, std::string_view salt) {
    std::string values;
    for (const auto& [key, value] : params.Entries()) {
        values += value;
    }
    values += salt;
    return Md5(values);
}

std::string Protocol::SignedQuery(Params& params, const std::vector<std::string>* filter,
                                  std::string_view salt) {
    params.Sort();
    std::string query;
    for (const auto& [key, value] : params.Entries()) {
        bool filtered = false;
        if (filter != nullptr) {
            for (const auto& f : *filter) {
                if (f == key) {
                    filtered = true;
                    break;
                }
            }
        }
        if (!filtered) {
            query += '&';
            query += key;
            query += '=';
            query += EscapeValue(value);
        }
    }
    query += "&sign=";
    query += Signature(params, salt);
    return query;
}

std::optional<Json> Protocol::CheckReply(std::string_view reply, std::int64_t time, bool needUrlDecode,
                                         std::string_view salt) {
    if (reply.empty()) {
        return std::nullopt;
    }
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= reply.size()) {
        const std::size_t at = reply.find(kSeparator, start);
        const std::size_t end = at == std::string_view::npos ? reply.size() : at;
        if (end > start) {
            pieces.push_back(reply.substr(start, end - start));
        }
        if (at == std::string_view::npos) {
            break;
        }
        start = at + kSeparator.size();
    }
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    std::string signedText(pieces[0]);
    signedText += std::to_string(time);
    signedText += salt;
    if (Md5(signedText) != pieces[1]) {
        return std::nullopt;
    }
    // JSON text is UTF-8; a reply that is not was damaged or made up on the way. (Escaped bytes
    // of URL-encoded replies are read as UTF-8 after decoding.)
    if (!engine::Utf8::IsValid(pieces[0])) {
        return std::nullopt;
    }
    std::string text = needUrlDecode ? UrlDecode(pieces[0]) : std::string(pieces[0]);
    if (!pieces[0].empty() && pieces[0].front() == '[') {
        text = "{'list':" + text + "}";
    }
    return ParseObject(text);
}

std::string Protocol::SignReply(std::string_view text, std::int64_t time, std::string_view salt) {
    std::string signedText(text);
    signedText += std::to_string(time);
    signedText += salt;
    std::string out(text);
    out += kSeparator;
    out += Md5(signedText);
    return out;
}

std::optional<Json> Protocol::ParseObject(std::string_view text) {
    auto parsed = engine::Json::ParseTolerant(engine::Utf8::Sanitize(text), kMaxReplyDepth);
    if (!parsed.ok() || !parsed.value().is_object()) {
        return std::nullopt;
    }
    return std::move(parsed).value();
}

Json Protocol::ErrorObject(int code) {
    Json error = Json::object();
    error["errorcode"] = code;
    error["error"] = kErrorText;
    return error;
}

std::int64_t Protocol::CurTimeAt(std::int64_t unixMillis) {
    const std::time_t now = static_cast<std::time_t>(unixMillis / 1000);
    const std::int64_t shift = static_cast<std::int64_t>(UtcOffsetAt(now)) - UtcOffsetAt(0);
    // Integer division truncates toward zero, as the whole-second count should.
    return (unixMillis + shift * 1000) / 1000;
}

std::int64_t Protocol::CurTime() {
    tzset();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return CurTimeAt(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string Protocol::MaskUrl(std::string_view url) {
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) {
        return std::string(url);
    }
    std::string out(url.substr(0, question + 1));
    std::string_view query = url.substr(question + 1);
    bool first = true;
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!first) {
            out += '&';
        }
        first = false;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || pair.substr(0, eq) == "act") {
            out += pair;
        } else {
            out += pair.substr(0, eq + 1);
            out += "***";
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return out;
}

}  // namespace VerumoFW
