/*
 * Checks the JSON helpers built on nlohmann::json, which report bad text as an error value instead
 * of throwing. The tolerant parser also takes single-quoted text and can limit nesting, while the
 * strict one keeps to the standard. The field readers return nothing, or a given fallback, when a
 * value does not fit the wanted type.
 */
#include "engine/base/Json.h"

#include <gtest/gtest.h>

using engine::Json;
using nlohmann::json;

namespace {

TEST(JsonTest, SingleAndDoubleQuotesGiveTheSameObjects) {
    // The raw strings keep their backslashes, so the parser sees them as written. Standard JSON
    // has no \' escape, yet it must come out as a plain quote inside either kind of quotes. In
    // 'back\\' the two backslashes form a pair, so the quote after them really closes the text.
    struct Case {
        const char* text;
        json expected;
    } const cases[] = {
        {R"({'a':'it"s'})", {{"a", "it\"s"}}},
        {R"({"a":"it's"})", {{"a", "it's"}}},
        {R"({'a':'it\'s'})", {{"a", "it's"}}},
        {R"({"a":"it\'s"})", {{"a", "it's"}}},
        {R"({'a':'back\\'})", {{"a", "back\\"}}},
        {R"({'a':'line\nnext', "b": 'x'})", {{"a", "line\nnext"}, {"b", "x"}}},
        {R"({'a':"say \"hi\" 'there'"})", {{"a", "say \"hi\" 'there'"}}},
        {R"({'list':[1,2]})", {{"list", {1, 2}}}},
        {"{ 'errorcode': -1 , 'error': '您的网络不稳定' }", {{"errorcode", -1}, {"error", "您的网络不稳定"}}},
        {R"({'a':{'b':[true,null,'c']}})", {{"a", {{"b", {true, nullptr, "c"}}}}}},
    };
    for (const auto& c : cases) {
        auto parsed = Json::ParseTolerant(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), c.expected) << c.text;
    }
}

TEST(JsonTest, BrokenTextIsAnErrorValue) {
    for (const char* text : {"", "not json", "{'a':'open}", "{\"a\":1", "{'a':1}}", "\xff"}) {
        auto parsed = Json::ParseTolerant(text);
        EXPECT_FALSE(parsed.ok()) << text;
        EXPECT_FALSE(parsed.error().empty());
    }
    EXPECT_FALSE(Json::Parse("{'a':1}").ok()) << "the strict parser keeps to standard JSON";
}

// The parser's own messages quote what it last read; the error value names only the place, so
// a damaged file's secret stays out of the log.
TEST(JsonTest, AParseErrorNamesTheLineAndColumnButQuotesNothing) {
    const std::string secret = "Sd3Ti2HxAe9TnN6aBi8Ud";
    struct Case {
        std::string text;
        const char* place;
    };
    // Columns count from 1. In the first row 10 characters come before the 21 of the secret, so
    // the line break stands at column 32. In the last row the number fills columns 40 to 44 and is
    // reported at its end.
    const Case cases[] = {
        {"{\"salt\": \"" + secret + "\n\"}", "line 1, column 32"},  // a line break inside a text
        {"{\n  \"salt\": \"" + secret, "line 2, column 33"},          // cut off inside the text
        {"{\n\n  \"salt\": " + secret + "}", "line 3, column 11"},    // not a literal
        {"{\"salt\": \"" + secret + "\", \"n\": 1e999}", "line 1, column 44"},  // a number too large (its last digit)
    };
    for (const auto& c : cases) {
        // Both parsers must name the same place, so the tolerant one may not shift positions when
        // it handles quotes.
        for (const bool tolerant : {false, true}) {
            const auto parsed = tolerant ? Json::ParseTolerant(c.text) : Json::Parse(c.text);
            ASSERT_FALSE(parsed.ok()) << c.text;
            EXPECT_EQ(parsed.error(), std::string("JSON: parse error at ") + c.place) << c.text;
            // Looks for the first six characters only, so a quote that was cut short would be
            // found too.
            EXPECT_EQ(parsed.error().find(secret.substr(0, 6)), std::string::npos) << parsed.error();
        }
    }
}

TEST(JsonTest, ADepthLimitRefusesDeeperNesting) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The limit used below is 3. Arrays and objects both count, so {'a':[{'b':1}]} is exactly
    // three deep, and an empty object counts as a level as well. The last row must come back as an
    // ordinary error, however many brackets there are.
    const Case cases[] = {
        {"[[[1]]]", true},
        {"{'a':[{'b':1}]}", true},
        {"[[[[1]]]]", false},
        {"{'a':{'b':{'c':{}}}}", false},
        {"[\"[[[[[[\"]", true},  // brackets inside a text do not count
        {std::string(100000, '[') + std::string(100000, ']'), false},
    };
    for (const auto& c : cases) {
        const auto parsed = Json::ParseTolerant(c.text, 3);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_NE(parsed.error().find("nested deeper than 3"), std::string::npos) << parsed.error().substr(0, 80);
        }
    }
    EXPECT_TRUE(Json::Parse("[[[[[[1]]]]]]").ok()) << "no limit unless one is asked for";
}

TEST(JsonTest, FieldReadersConvertOnlyWhatStandsForTheType) {
    // A whole number passes as an integer even when written as 3.0, but 3.5 is not rounded. Text
    // counts only if all of it is a number, so 30x gives nothing. 5000000000 is above 2147483647
    // and fits only the 64-bit reader.
    json o = json::parse(R"({"i": 30, "f": 3.0, "half": 3.5, "si": "30", "sbad": "30x", "big": 5000000000,
                             "t": true, "st": "True", "z": 0, "s": "abc", "n": null, "arr": [1]})");
    EXPECT_EQ(Json::FindInt(o, "i"), 30);
    EXPECT_EQ(Json::FindInt(o, "f"), 3);
    EXPECT_EQ(Json::FindInt(o, "half"), std::nullopt);
    EXPECT_EQ(Json::FindInt(o, "si"), 30);
    EXPECT_EQ(Json::FindInt(o, "sbad"), std::nullopt);
    EXPECT_EQ(Json::FindInt(o, "big"), std::nullopt) << "out of 32-bit range";
    EXPECT_EQ(Json::FindInt64(o, "big"), 5000000000);
    EXPECT_EQ(Json::FindInt(o, "missing"), std::nullopt);
    EXPECT_EQ(Json::FindDouble(o, "half"), 3.5);
    EXPECT_EQ(Json::FindDouble(o, "si"), 30.0);
    EXPECT_EQ(Json::FindBool(o, "t"), true);
    // The word is accepted with a capital letter too, and the number 0 reads as false.
    EXPECT_EQ(Json::FindBool(o, "st"), true);
    EXPECT_EQ(Json::FindBool(o, "z"), false);
    EXPECT_EQ(Json::FindBool(o, "s"), std::nullopt);
    EXPECT_EQ(Json::FindString(o, "s"), "abc");
    EXPECT_EQ(Json::FindString(o, "i"), "30");
    EXPECT_EQ(Json::FindString(o, "n"), std::nullopt);
    EXPECT_EQ(Json::FindString(o, "arr"), std::nullopt);
    // The field exists but holds abc, so the fallback covers values that cannot be converted as
    // well as missing ones.
    EXPECT_EQ(Json::GetInt(o, "s", 7), 7);
    EXPECT_EQ(Json::GetString(json::array(), "s", "none"), "none") << "not an object";
}

TEST(JsonTest, DumpNeverFailsOnBadText) {
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on it by default. Here
    // it must become the replacement character U+FFFD, which is the bytes EF BF BD.
    json o = {{"k", std::string("a\xff")}};
    EXPECT_EQ(Json::Dump(o), "{\"k\":\"a\xef\xbf\xbd\"}");
}

}  // namespace
