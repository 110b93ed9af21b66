#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/Json.h"
#include "net/protocol/Params.h"

namespace VerumoFW {

// The signed query protocol of the game servers, shared by the client and the local server
// stand-in: how a parameter set becomes a signed query, how a signed reply is checked and
// parsed, and the error object. Stateless; the salt is always passed in.
class Protocol {
public:
    // Separator between a reply's JSON text and its signature.
    static constexpr std::string_view kSeparator = "|&&|";
    // The fixed text of every error object.
    static constexpr std::string_view kErrorText = "您的网络不稳定";

    // MD5 of the UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5(std::string_view text);

    // Escapes one query value: blank as "+", control bytes, bytes above 0x7E and the reserved
    // punctuation as "%xx" (lower-case hex); letters, digits and ( ) * - . _ ~ stay.
    static std::string EscapeValue(std::string_view value);
    // "+" becomes a blank and "%xx" that byte; a "%" without two hex digits stays as it is. The
    // bytes are then read as UTF-8 (ill-formed pieces become U+FFFD).
    static std::string UrlDecode(std::string_view text);
    // UrlDecode without the UTF-8 step: the exact bytes that were escaped (and signed).
    static std::string UrlDecodeBytes(std::string_view text);

    // Sorts `params` and returns the signed query: "&key=value" for every key not in `filter`,
    // then "&sign=" + MD5 of all raw values in key order followed by the salt.
    static std::string SignedQuery(Params& params, const std::vector<std::string>* filter,
                                   std::string_view salt);
    // The signature alone, of the raw values of `params` in their current order.
    static std::string Signature(const Params& params, std::string_view salt);

    // Checks a signed reply against the request time and parses it; nothing for every defect
    // (empty, not exactly two pieces around the separator, wrong signature, text that is not
    // UTF-8 as received, not a JSON object, nested too deep). A list reply comes back as
    // {"list": [...]}.
    static std::optional<Json> CheckReply(std::string_view reply, std::int64_t time, bool needUrlDecode,
                                          std::string_view salt);
    // The signed form of a reply text, as the servers send it: text + separator + signature.
    static std::string SignReply(std::string_view text, std::int64_t time, std::string_view salt);

    // Deepest nesting of arrays and objects a reply may have.
    static constexpr int kMaxReplyDepth = 128;

    // Parses a JSON object, also with single-quoted names and texts; nothing when the text is
    // not one JSON object or nests deeper than kMaxReplyDepth. Invalid UTF-8 is read with
    // replacement characters.
    static std::optional<Json> ParseObject(std::string_view text);

    // {"errorcode": code, "error": "您的网络不稳定"}.
    static Json ErrorObject(int code);

    // Seconds since 1970-01-01 00:00 as the local clock counts them: Unix time shifted by how
    // much the local zone's offset today differs from its offset on that date.
    static std::int64_t CurTime();
    // The same for a given Unix time in milliseconds (tests, and the clock above).
    static std::int64_t CurTimeAt(std::int64_t unixMillis);

    // A URL with every query value but the endpoint selector `act` replaced by "***", for logs:
    // signatures, salted values and user data never reach the log.
    static std::string MaskUrl(std::string_view url);
};

}  // namespace VerumoFW
