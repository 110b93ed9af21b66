#include "engine/base/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

const json* Member(const json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

template <class Int>
std::optional<Int> ToInt(const json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                return std::nullopt;
            return static_cast<Int>(u);
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
            return std::nullopt;
        return static_cast<Int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The upper test is "<" on purpose: 2^63 itself is already out of range of int64.
        if (!std::isfinite(d) || d != std::trunc(d) ||
            d < static_cast<double>(std::numeric_limits<Int>::min()) ||
            d >= -static_cast<double>(std::numeric_limits<Int>::min())) {
            return std::nullopt;
        }
        return static_cast<Int>(d);
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        Int out{};
        auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (err != std::errc() || end != s.data() + s.size() || s.empty())
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

// Finds where a parse fails, without keeping anything of what it reads.
class FailurePosition final : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }

    std::size_t byte = 0;  // 1-based index of the byte the parser stopped at
};

// The error text of a failed parse: the line and column (1-based, the column in characters) of
// the byte the parser stopped at, never any of the text. The parser's own messages quote the
// text they last read, which may be a secret of a settings file.
std::string ParseFailure(std::string_view text) {
    FailurePosition finder;
    json::sax_parse(text.begin(), text.end(), &finder);
    const std::size_t at = std::min(finder.byte == 0 ? 0 : finder.byte - 1, text.size());
    const std::string_view before = text.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::string_view lineBefore = before.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
    // UTF-8 continuation bytes are no characters of their own.
    const std::size_t column = 1 + static_cast<std::size_t>(std::count_if(
                                       lineBefore.begin(), lineBefore.end(),
                                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return "JSON: parse error at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Result<json> Json::Parse(std::string_view text, int maxDepth) {
    try {
        if (maxDepth <= 0) {
            return json::parse(text.begin(), text.end());
        }
        // The parser calls back with the depth of every value; past the limit the parse stops at once.
        const json::parser_callback_t limit = [maxDepth](int depth, json::parse_event_t event, json&) {
            if (depth >= maxDepth &&
                (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)) {
                throw std::length_error("nested too deep");
            }
            return true;
        };
        return json::parse(text.begin(), text.end(), limit);
    } catch (const json::exception&) {
        return Result<json>::Failure(ParseFailure(text));
    } catch (const std::length_error&) {
        return Result<json>::Failure("JSON: nested deeper than " + std::to_string(maxDepth) + " levels");
    }
}

Result<json> Json::ParseTolerant(std::string_view text, int maxDepth) {
    return Parse(DoubleQuote(text), maxDepth);
}

std::string Json::DoubleQuote(std::string_view text) {
    enum class Mode { Outside, Double, Single } mode = Mode::Outside;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        switch (mode) {
            case Mode::Outside:
                if (c == '"') {
                    mode = Mode::Double;
                    out += c;
                } else if (c == '\'') {
                    mode = Mode::Single;
                    out += '"';
                } else {
                    out += c;
                }
                break;
            case Mode::Double:
            case Mode::Single: {
                char close = mode == Mode::Double ? '"' : '\'';
                if (c == '\\' && i + 1 < text.size()) {
                    char next = text[++i];
                    if (next == '\'') {
                        out += '\'';  // JSON has no \' escape
                    } else {
                        out += c;
                        out += next;
                    }
                } else if (c == close) {
                    mode = Mode::Outside;
                    out += '"';
                } else if (c == '"') {
                    out += "\\\"";  // only reached inside a single-quoted text
                } else {
                    out += c;
                }
                break;
            }
        }
    }
    return out;
}

std::string Json::Dump(const json& value, int indent) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> Json::FindString(const json& object, std::string_view key) {
    const json* v = Member(object, key);
    if (v == nullptr)
        return std::nullopt;
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_number() || v->is_boolean())
        return Dump(*v);
    return std::nullopt;
}

std::optional<std::int32_t> Json::FindInt(const json& object, std::string_view key) {
    const json* v = Member(object, key);
    return v ? ToInt<std::int32_t>(*v) : std::nullopt;
}

std::optional<std::int64_t> Json::FindInt64(const json& object, std::string_view key) {
    const json* v = Member(object, key);
    return v ? ToInt<std::int64_t>(*v) : std::nullopt;
}

std::optional<double> Json::FindDouble(const json& object, std::string_view key) {
    const json* v = Member(object, key);
    if (v == nullptr)
        return std::nullopt;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        double out = 0;
        auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (err != std::errc() || end != s.data() + s.size() || s.empty())
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::optional<bool> Json::FindBool(const json& object, std::string_view key) {
    const json* v = Member(object, key);
    if (v == nullptr)
        return std::nullopt;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0.0;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true")
            return true;
        if (s == "false")
            return false;
    }
    return std::nullopt;
}

std::string Json::GetString(const json& object, std::string_view key, std::string fallback) {
    auto v = FindString(object, key);
    return v ? *v : fallback;
}

std::int32_t Json::GetInt(const json& object, std::string_view key, std::int32_t fallback) {
    return FindInt(object, key).value_or(fallback);
}

std::int64_t Json::GetInt64(const json& object, std::string_view key, std::int64_t fallback) {
    return FindInt64(object, key).value_or(fallback);
}

double Json::GetDouble(const json& object, std::string_view key, double fallback) {
    return FindDouble(object, key).value_or(fallback);
}

bool Json::GetBool(const json& object, std::string_view key, bool fallback) {
    return FindBool(object, key).value_or(fallback);
}

}  // namespace engine
