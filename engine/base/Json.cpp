#include "engine/base/Json.h"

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
    } catch (const json::exception& e) {
        return Result<json>::Failure(std::string("JSON: ") + e.what());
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
