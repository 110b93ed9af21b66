#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace engine {

// JSON helpers on nlohmann::json that never throw: parse errors and wrong types are values.
class Json {
public:
    // Standard JSON. With maxDepth > 0, arrays and objects nested deeper than that are an error
    // (outside input: values that deep would overflow the stack when copied or compared). A
    // parse error names the line and column where the parse stopped and quotes nothing of the
    // text, so a damaged file's secrets stay out of the log.
    static Result<nlohmann::json> Parse(std::string_view text, int maxDepth = 0);

    // JSON in which names and texts may also be quoted with single quotes, as some server
    // replies are: {'a':'it"s'} and {"a":"it's"} give the same kind of object.
    static Result<nlohmann::json> ParseTolerant(std::string_view text, int maxDepth = 0);

    // The single-quote pre-pass on its own: every single-quoted text becomes a double-quoted
    // one (a double quote inside it is escaped, \' becomes '), double-quoted texts are kept
    // (\' inside them becomes '), and quotes inside texts never end them early. Input that is
    // not JSON at all is passed on for the parser to reject.
    static std::string DoubleQuote(std::string_view text);

    // Writes the value; bytes that are not UTF-8 inside texts are written as U+FFFD rather
    // than failing. indent < 0 gives the compact form.
    static std::string Dump(const nlohmann::json& value, int indent = -1);

    // Field readers for an object. Nothing when `object` is not an object, the key is missing or
    // the value cannot stand for the type: numbers convert when exact (3.0 is the int 3, 3.5 is
    // not), texts holding a whole number or a number convert, texts "true"/"false" and numbers
    // (zero is false) give booleans, and numbers and booleans give their JSON text as a string.
    static std::optional<std::string> FindString(const nlohmann::json& object, std::string_view key);
    static std::optional<std::int32_t> FindInt(const nlohmann::json& object, std::string_view key);
    static std::optional<std::int64_t> FindInt64(const nlohmann::json& object, std::string_view key);
    static std::optional<double> FindDouble(const nlohmann::json& object, std::string_view key);
    static std::optional<bool> FindBool(const nlohmann::json& object, std::string_view key);

    static std::string GetString(const nlohmann::json& object, std::string_view key,
                                 std::string fallback = {});
    static std::int32_t GetInt(const nlohmann::json& object, std::string_view key, std::int32_t fallback = 0);
    static std::int64_t GetInt64(const nlohmann::json& object, std::string_view key,
                                 std::int64_t fallback = 0);
    static double GetDouble(const nlohmann::json& object, std::string_view key, double fallback = 0.0);
    static bool GetBool(const nlohmann::json& object, std::string_view key, bool fallback = false);
};

}  // namespace engine
