#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "shell/RecordFile.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

// The game's stateless helpers: saving and loading records, time and date texts, digit filters,
// pattern checks, plane geometry, number formats and text measurements.
//
// Texts are UTF-8; every rule over characters counts Unicode code points (digits of every
// script, the CJK range), never bytes.
class Tool {
public:
    // --- Records on disk -------------------------------------------------------------------

    // Writes the whole object to the file at `path`, replacing any previous file so that the
    // file always holds either the old or the new record, even if the process dies or the disk
    // fills mid-way. Logs the full path on success and an error on failure (the caller goes on).
    // Returns whether the file was written.
    template <class T>
    static bool UniversalSaveDataByBF(const std::string& path, const T& obj) {
        return RecordFile::Save(path, obj);
    }
    // The object stored at `path`; nothing when there is no file, and nothing (with a logged
    // error, the file left as it is) when it cannot be read, is damaged or holds another type.
    template <class T>
    static std::optional<T> UniversalLoadDataByBF(const std::string& path) {
        return RecordFile::Load<T>(path);
    }

    // A new list with the same elements in a random order: each element, in the given order, is
    // inserted at a uniformly drawn position from 0 to the result's current size. Every call uses
    // a generator of its own, seeded from the clock.
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list) {
        std::mt19937_64 generator(
            static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& item : list) {
            std::uniform_int_distribution<std::size_t> position(0, result.size());
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(position(generator)), item);
        }
        return result;
    }

    // --- Time and date ---------------------------------------------------------------------

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t GetDateTimeNow();
    // "yyyy-MM-dd HH:mm:ss" of the epoch in the device's time zone plus `timeStamp` seconds: the
    // zone offset in force at the epoch applies to every stamp (no daylight-saving change).
    // std::out_of_range for results outside the years 1 to 9999.
    static std::string ConvertLongToDateTime(std::int64_t timeStamp);
    // Day of the month of the end minus that of the start, both converted as above.
    static int GetDaysDifference(std::int64_t startTime, std::int64_t endTime);
    // Whether the text, in the exact form "yyyy-MM-dd-HH:mm:ss", falls on today's local date
    // (IsToMonth: in this local month). False for an empty text; std::invalid_argument for any
    // other text that is not a valid date and time in that form.
    static bool IsToday(std::string_view date);
    static bool IsToMonth(std::string_view date);
    // A duration as "h:mm:ss" (3725 gives "1:02:05"); the hours are not padded or limited.
    static std::string GetTimeFormat(std::int64_t second);

    // --- Game texts ------------------------------------------------------------------------

    // The text of row `id` of the text table in the player's current language
    // (DataManager::Instance().playerData.curLanguage, read before the table is touched). The
    // stored text itself: no placeholder is filled in, nothing is normalised. std::out_of_range
    // naming the id when the table has no such row; nothing falls back to another id.
    static const std::string& GetLanguageStr(double id);

    // --- Texts and patterns ----------------------------------------------------------------

    // The text with every character that is not a decimal digit (of any script) removed; "0"
    // when nothing is left.
    static std::string RemoveNotNumber(std::string_view key);
    // The text with every decimal digit (of any script) removed.
    static std::string RemoveNumber(std::string_view key);
    // Every match of the regular expression (ECMAScript syntax, matched over code points; \d
    // covers the digits of every script) in the text, left to right. Nothing for an empty or
    // all-blank text, or when the pattern does not match. std::invalid_argument for a malformed
    // pattern; std::length_error for a text of more than 1000 code points (the regex engine's
    // recursion would overflow the stack on long texts).
    static std::optional<std::vector<std::string>> GetPathPoint(std::string_view value,
                                                                std::string_view regx);
    // Whether the whole text is one e-mail address of the game's pattern (texts of any length).
    static bool CheckEmail(std::string_view email);
    // Whether the text is non-empty and only holds CJK ideographs (U+4E00 to U+9FA5), ASCII
    // letters and ASCII digits.
    static bool CheckNickName(std::string_view name);
    // The text split at any of the given characters, empty pieces dropped.
    static std::vector<std::string> GetStringSplit(std::string_view targetStr, std::u32string_view splits);

    // --- Numbers ---------------------------------------------------------------------------

    // Coin reward of a leaderboard rank.
    static int GetRewardCoin(int rank);
    // Short text with a magnitude suffix (K, M, B, T), rounded half to even at `decimalPlaces`
    // digits: 1234567 with 2 gives "1.23M". std::out_of_range unless 0 <= decimalPlaces <= 15.
    static std::string GetRewardFormat(double reward, int decimalPlaces);
    // The number's text with "0" in front when it is below 10 ("07", "12").
    static std::string NumberFormat(double num);

    // --- Plane geometry (x and y only) -----------------------------------------------------

    // Where segments AB and CD cross: 1 inside both (end points included), -1 for a crossing of
    // the lines outside them, 0 for parallel or degenerate segments. For 1 and -1 the crossing's
    // x and y are written into `intersection` (z untouched); for 0 it is left alone.
    static int GetIntersection(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
                               engine::Vector3& intersection);
    // Whether some edge of the closed polygon `corners` crosses some edge of `corners1`.
    static bool GetRectLineIntersect(const std::vector<engine::Vector3>& corners,
                                     const std::vector<engine::Vector3>& corners1);
    // Crossing-number test against the closed polygon (half-open in y: a lower edge counts as
    // inside, an upper one as outside). An empty polygon gives false.
    static bool IsPointInPolygon(engine::Vector3 p, const std::vector<engine::Vector3>& vertexs);

    // --- Text measurement (game thread; in the `shell` library, which has the UI) -----------
    // Widths are sums of the font's advances at the text's size in the normal style, taken per
    // UTF-16 unit; a unit the font lacks adds whatever the font reports for it.

    // Width in pixels of `str` drawn with the text's font, or of the text's own content when
    // `str` is empty.
    static int GetTextLeng(const engine::Text& text, std::string_view str);
    // The longest beginning of the content whose width does not exceed `width` (a cut between
    // the halves of a surrogate pair drops the lone first half).
    static std::string StripLength(const engine::Text& text, int width);
    // The content when it fits `maxWidth`; else its beginning that leaves room for `suffix`,
    // followed by `suffix`. (An empty suffix measures as the whole content, so an over-wide
    // content then gives the empty text.)
    static std::string StringEllipsis(const engine::Text& text, int maxWidth, std::string_view suffix);
    // World position of the character at `charIndex` (counted in UTF-16 units from 1) of the
    // content laid out in the text's rectangle, divided by the canvas scale factor; the text's
    // origin when the index is outside the content.
    static engine::Vector3 GetPosAtText(const engine::Canvas& canvas, const engine::Text& text, int charIndex);
    // World position of the middle of the first occurrence of the fragment.
    static engine::Vector3 GetPosAtText(const engine::Canvas& canvas, const engine::Text& text,
                                        std::string_view strFragment);
};
