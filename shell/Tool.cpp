#include "shell/Tool.h"

#include <time.h>

#include <algorithm>
#include <cmath>
// GCC 12 reports a false maybe-uninitialized inside <regex> in sanitizer builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <stdexcept>

#include "engine/base/Calendar.h"
#include "engine/base/Utf8.h"
#include "shell/NumberText.h"
#include "shell/UnicodeText.h"

namespace {

using namespace std::chrono;

constexpr std::int64_t kMinDateSeconds = engine::Calendar::kFirstSecond;
constexpr std::int64_t kMaxDateSeconds = engine::Calendar::kLastSecond;

// The regex engine recurses once or more per character matched and overflows the stack after a
// few thousand; texts up to this many code points stay well below that for ordinary patterns.
constexpr std::size_t kMaxPatternText = 1000;

struct DateTime {
    int year, month, day, hour, minute, second;
};

DateTime Civil(std::int64_t secondsSinceEpoch) {
    const sys_seconds t{seconds(secondsSinceEpoch)};
    const sys_days day = floor<days>(t);
    const year_month_day ymd(day);
    const hh_mm_ss<seconds> time(t - day);
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

// Offset of the device's time zone from UTC at the given instant, in seconds.
std::int64_t LocalOffsetAt(std::time_t instant) {
    tzset();  // follow changes of TZ made while running
    struct tm local {};
    if (localtime_r(&instant, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

// The wall-clock date of a stamp, shifted by the zone offset of the epoch.
DateTime LocalFromEpochOffset(std::int64_t timeStamp) {
    const std::int64_t offset = LocalOffsetAt(0);
    if (timeStamp > kMaxDateSeconds - offset || timeStamp < kMinDateSeconds - offset) {
        throw std::out_of_range("time stamp " + std::to_string(timeStamp) +
                                " is outside the years 1 to 9999");
    }
    return Civil(timeStamp + offset);
}

DateTime LocalNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    return Civil(static_cast<std::int64_t>(now) + LocalOffsetAt(now));
}

std::string Padded(long long value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// The "{0:00}" form of a float: rounded to a whole number, at least two digits.
std::string TwoDigits(float value) {
    return Padded(std::llround(value), 2);
}

// Parses "yyyy-MM-dd-HH:mm:ss" exactly (ASCII digits, a real calendar date).
DateTime ParseDashedDate(std::string_view text) {
    static constexpr std::string_view kForm = "dddd-dd-dd-dd:dd:dd";
    auto fail = [&] {
        throw std::invalid_argument("not a date and time of the form yyyy-MM-dd-HH:mm:ss: \"" +
                                    std::string(text) + "\"");
    };
    if (text.size() != kForm.size()) {
        fail();
    }
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) {
            fail();
        }
    }
    auto number = [&](std::size_t at, std::size_t count) {
        int v = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    DateTime d{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    const year_month_day ymd{year(d.year), month(static_cast<unsigned>(d.month)),
                             day(static_cast<unsigned>(d.day))};
    if (d.year < 1 || !ymd.ok() || d.hour > 23 || d.minute > 59 || d.second > 59) {
        fail();
    }
    return d;
}

bool IsBlank(const std::u32string& text) {
    for (char32_t c : text) {
        const bool space = c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
                           c == 0x205F || c == 0x3000;
        if (!space) {
            return false;
        }
    }
    return true;
}

// Regular expressions over code points (wchar_t is 32 bits here) whose \d, \D and [[:digit:]]
// take in the decimal digits of every script.
static_assert(sizeof(wchar_t) == 4, "patterns are matched over UTF-32 code points");
struct CodePointTraits : std::regex_traits<wchar_t> {
    bool isctype(wchar_t c, char_class_type f) const {
        if (std::regex_traits<wchar_t>::isctype(c, f)) {
            return true;
        }
        static const wchar_t kDigit[] = L"d";
        static const char_class_type digit = lookup_classname(kDigit, kDigit + 1);
        return (f & digit) == digit && UnicodeText::IsDecimalDigit(static_cast<char32_t>(c));
    }
};
using CodePointRegex = std::basic_regex<wchar_t, CodePointTraits>;

std::wstring Wide(std::string_view utf8) {
    std::u32string decoded = engine::Utf8::Decode(utf8);
    return std::wstring(decoded.begin(), decoded.end());
}

std::string Narrow(const std::wstring& wide) {
    return engine::Utf8::Encode(std::u32string(wide.begin(), wide.end()));
}

// Rounds half to even at `digits` decimal places as the game's number formats always did:
// scale, round, scale back (values of 1e16 and more are already whole).
double RoundHalfEven(double value, int digits) {
    if (std::fabs(value) < 1e16) {
        const double power = std::pow(10.0, digits);
        value = std::nearbyint(value * power) / power;
    }
    return value;
}

}  // namespace

std::int64_t Tool::GetDateTimeNow() {
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string Tool::ConvertLongToDateTime(std::int64_t timeStamp) {
    const DateTime d = LocalFromEpochOffset(timeStamp);
    return Padded(d.year, 4) + "-" + Padded(d.month, 2) + "-" + Padded(d.day, 2) + " " + Padded(d.hour, 2) +
           ":" + Padded(d.minute, 2) + ":" + Padded(d.second, 2);
}

int Tool::GetDaysDifference(std::int64_t startTime, std::int64_t endTime) {
    return LocalFromEpochOffset(endTime).day - LocalFromEpochOffset(startTime).day;
}

bool Tool::IsToday(std::string_view date) {
    if (date.empty()) {
        return false;
    }
    const DateTime d = ParseDashedDate(date);
    const DateTime now = LocalNow();
    return d.year == now.year && d.month == now.month && d.day == now.day;
}

bool Tool::IsToMonth(std::string_view date) {
    if (date.empty()) {
        return false;
    }
    const DateTime d = ParseDashedDate(date);
    const DateTime now = LocalNow();
    return d.year == now.year && d.month == now.month;
}

std::string Tool::GetTimeFormat(std::int64_t second) {
    const float s = static_cast<float>(second);
    std::int64_t minutes = 0;
    std::int64_t hours = 0;
    float seconds = s;
    if (second >= 60) {
        // 64-bit, so durations beyond 2^31 seconds cannot overflow the whole-second count.
        const auto n = static_cast<std::int64_t>(s);
        seconds = std::fmod(s, 60.0f);
        if (n < 3600) {
            minutes = n / 60;
        } else {
            hours = n / 60 / 60;
            minutes = n / 60 % 60;
        }
    }
    return std::to_string(hours) + ":" + Padded(minutes, 2) + ":" + TwoDigits(seconds);
}

std::string Tool::RemoveNotNumber(std::string_view key) {
    std::u32string kept;
    for (char32_t c : engine::Utf8::Decode(key)) {
        if (UnicodeText::IsDecimalDigit(c)) {
            kept += c;
        }
    }
    return kept.empty() ? std::string("0") : engine::Utf8::Encode(kept);
}

std::string Tool::RemoveNumber(std::string_view key) {
    std::u32string kept;
    for (char32_t c : engine::Utf8::Decode(key)) {
        if (!UnicodeText::IsDecimalDigit(c)) {
            kept += c;
        }
    }
    return engine::Utf8::Encode(kept);
}

std::optional<std::vector<std::string>> Tool::GetPathPoint(std::string_view value, std::string_view regx) {
    const std::u32string decoded = engine::Utf8::Decode(value);
    if (IsBlank(decoded)) {
        return std::nullopt;
    }
    if (decoded.size() > kMaxPatternText) {
        throw std::length_error("a text of " + std::to_string(decoded.size()) +
                                " characters is too long to match a pattern against (at most " +
                                std::to_string(kMaxPatternText) + ")");
    }
    CodePointRegex pattern;
    try {
        pattern.assign(Wide(regx), std::regex_constants::ECMAScript);
    } catch (const std::regex_error& e) {
        throw std::invalid_argument("malformed pattern \"" + std::string(regx) + "\": " + e.what());
    }
    const std::wstring text(decoded.begin(), decoded.end());
    std::vector<std::string> matches;
    for (std::regex_iterator<std::wstring::const_iterator, wchar_t, CodePointTraits>
             it(text.begin(), text.end(), pattern),
         end;
         it != end; ++it) {
        matches.push_back(Narrow(it->str()));
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return matches;
}

// The game's address pattern is ([a-zA-Z0-9_\.\-])+\@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+ and
// the whole text must be one of its matches. A regex engine's recursion grows with the text and
// overflows the stack on a long one, so the pattern is followed here step by step, the way a
// backtracking engine takes it (greedy, the first success wins). A match equal to the whole text
// can only be the one that starts at the first character, so that one is followed to its end.
bool Tool::CheckEmail(std::string_view email) {
    const auto isAlnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const auto isLocal = [&](char c) { return isAlnum(c) || c == '_' || c == '.' || c == '-'; };
    const auto isLabel = [&](char c) { return isAlnum(c) || c == '-'; };
    const auto run = [&](std::size_t from, auto&& inClass) {
        std::size_t end = from;
        while (end < email.size() && inClass(email[end])) {
            ++end;
        }
        return end - from;
    };
    // The name before the at sign: none of the classes holds "@", so the whole run must end there.
    std::size_t pos = run(0, isLocal);
    if (pos == 0 || pos >= email.size() || email[pos] != '@') {
        return false;
    }
    ++pos;
    // Every label that a dot follows; a label cannot hold a dot, so each is taken whole.
    int labels = 0;
    for (;;) {
        const std::size_t n = run(pos, isLabel);
        if (n == 0 || pos + n >= email.size() || email[pos + n] != '.') {
            break;
        }
        pos += n + 1;
        ++labels;
    }
    if (labels == 0) {
        return false;
    }
    // The ending: pieces of up to five letters or digits, each as long as it can be, while at
    // least two are left. Fewer than two after the last dot make the engine fall back to a match
    // that ends inside the domain, before the end of the text.
    const std::size_t letters = run(pos, isAlnum);
    if (letters < 2) {
        return false;
    }
    std::size_t taken = 0;
    while (letters - taken >= 2) {
        taken += std::min<std::size_t>(5, letters - taken);
    }
    return pos + taken == email.size();
}

bool Tool::CheckNickName(std::string_view name) {
    if (name.empty() || !engine::Utf8::IsValid(name)) {
        return false;
    }
    for (char32_t c : engine::Utf8::Decode(name)) {
        const bool allowed = (c >= 0x4E00 && c <= 0x9FA5) || (c >= U'A' && c <= U'Z') ||
                             (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> Tool::GetStringSplit(std::string_view targetStr, std::u32string_view splits) {
    std::vector<std::string> pieces;
    std::u32string piece;
    auto flush = [&] {
        if (!piece.empty()) {
            pieces.push_back(engine::Utf8::Encode(piece));
            piece.clear();
        }
    };
    for (char32_t c : engine::Utf8::Decode(targetStr)) {
        if (splits.find(c) != std::u32string_view::npos) {
            flush();
        } else {
            piece += c;
        }
    }
    flush();
    return pieces;
}

int Tool::GetRewardCoin(int rank) {
    if (rank == 1) {
        return 10000;
    }
    if (rank == 2) {
        return 5000;
    }
    if (rank <= 3) {
        return 3000;
    }
    if (rank <= 10) {
        return 1500;
    }
    if (rank <= 20) {
        return 1000;
    }
    if (rank <= 50) {
        return 700;
    }
    if (rank <= 100) {
        return 400;
    }
    if (rank <= 200) {
        return 200;
    }
    if (rank <= 500) {
        return 100;
    }
    if (rank <= 1000) {
        return 50;
    }
    return 0;
}

std::string Tool::GetRewardFormat(double reward, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > 15) {
        throw std::out_of_range("decimal places must lie from 0 to 15, got " + std::to_string(decimalPlaces));
    }
    struct Step {
        double limit;
        double divisor;
        const char* suffix;
    };
    static constexpr Step kSteps[] = {{1e3, 1, ""}, {1e6, 1e3, "K"}, {1e9, 1e6, "M"}, {1e12, 1e9, "B"}};
    for (const Step& step : kSteps) {
        if (reward < step.limit) {
            return NumberToText(RoundHalfEven(reward / step.divisor, decimalPlaces)) + step.suffix;
        }
    }
    return NumberToText(RoundHalfEven(reward / 1e12, decimalPlaces)) + "T";
}

std::string Tool::NumberFormat(double num) {
    return (num < 10 ? "0" : "") + NumberToText(num);
}

int Tool::GetIntersection(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
                          engine::Vector3& intersection) {
    if (std::fabs(b.x - a.y) + std::fabs(b.x - a.x) + std::fabs(d.y - c.y) + std::fabs(d.x - c.x) == 0.0f ||
        std::fabs(b.y - a.y) + std::fabs(b.x - a.x) == 0.0f) {
        return 0;
    }
    const float den = (b.y - a.y) * (c.x - d.x) - (b.x - a.x) * (c.y - d.y);
    if (den == 0.0f) {
        return 0;
    }
    const float x = ((b.x - a.x) * (c.x - d.x) * (c.y - a.y) - c.x * (b.x - a.x) * (c.y - d.y) +
                     a.x * (b.y - a.y) * (c.x - d.x)) /
                    den;
    const float y = ((b.y - a.y) * (c.y - d.y) * (c.x - a.x) - c.y * (b.y - a.y) * (c.x - d.x) +
                     a.y * (b.x - a.x) * (c.y - d.y)) /
                    ((b.x - a.x) * (c.y - d.y) - (b.y - a.y) * (c.x - d.x));
    intersection.x = x;
    intersection.y = y;
    if ((x - a.x) * (x - b.x) <= 0 && (x - c.x) * (x - d.x) <= 0 && (y - a.y) * (y - b.y) <= 0 &&
        (y - c.y) * (y - d.y) <= 0) {
        return 1;
    }
    return -1;
}

bool Tool::GetRectLineIntersect(const std::vector<engine::Vector3>& corners,
                                const std::vector<engine::Vector3>& corners1) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector3& a = corners[i];
        const engine::Vector3& b = corners[(i + 1) % corners.size()];
        for (std::size_t j = 0; j < corners1.size(); ++j) {
            engine::Vector3 crossing;
            if (GetIntersection(a, b, corners1[j], corners1[(j + 1) % corners1.size()], crossing) == 1) {
                return true;
            }
        }
    }
    return false;
}

bool Tool::IsPointInPolygon(engine::Vector3 p, const std::vector<engine::Vector3>& vertexs) {
    int count = 0;
    for (std::size_t i = 0; i < vertexs.size(); ++i) {
        const engine::Vector3& v = vertexs[i];
        const engine::Vector3& w = vertexs[(i + 1) % vertexs.size()];
        if (((v.y <= p.y && w.y > p.y) || (v.y > p.y && w.y <= p.y)) &&
            p.x < v.x + (w.x - v.x) * (p.y - v.y) / (w.y - v.y)) {
            ++count;
        }
    }
    return count % 2 == 1;
}
