#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "net/protocol/ErrorCode.h"
#include "net/protocol/Params.h"
#include "net/protocol/Protocol.h"

namespace VerumoFW {
namespace {

// Digests in this file were computed with an independent MD5 tool over the texts named beside them.
constexpr char kSalt[] = "TestSalt-0123456789ab";

TEST(ProtocolMd5, MatchesKnownDigests) {
    EXPECT_EQ(Protocol::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Protocol::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Protocol::Md5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // é in UTF-8
}

TEST(ProtocolEscape, EscapesValuesByteByByte) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"a b", "a+b"},
        {"&", "%26"},
        {"=", "%3d"},
        {"+", "%2b"},
        {"\xC3\xA9", "%c3%a9"},
        {"()*-._~", "()*-._~"},
        {"AZaz09", "AZaz09"},
        {"!\"#$%&'+,/:;<=>?@[\\]^`{|}",
         "%21%22%23%24%25%26%27%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        {std::string("\x01\x1f\x7f", 3), "%01%1f%7f"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Protocol::EscapeValue(c.in), c.out) << c.in;
    }
}

TEST(ProtocolEscape, UrlDecodeUndoesEscapingAndKeepsStrayPercents) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"a+b", "a b"}, {"%41%42", "AB"}, {"%c3%A9", "\xC3\xA9"}, {"%", "%"},
        {"%4", "%4"},   {"%zz1", "%zz1"}, {"100%", "100%"},       {"%2b", "+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Protocol::UrlDecode(c.in), c.out) << c.in;
    }
}

TEST(ProtocolQuery, SortsSignsAndEscapes) {
    struct Case {
        const char* name;
        Params params;
        std::optional<std::vector<std::string>> filter;
        std::string query;
    };
    const Case cases[] = {
        // md5("112905" + salt)
        {"layout",
         {{"time", "905"}, {"pid", "11"}, {"sdk", "2"}},
         std::nullopt,
         "&pid=11&sdk=2&time=905&sign=080c2325ada6adc34efc09bf93436610"},
        // md5("x" + salt): the empty value adds key and "=" to the query, nothing to the signing text
        {"empty value",
         {{"b", "x"}, {"a", ""}},
         std::nullopt,
         "&a=&b=x&sign=8aeac98f5a763c0742aeb9dba97ec54b"},
        // md5("secret" + salt)
        {"only filtered keys",
         {{"gamedata_data", "secret"}},
         std::vector<std::string>{"gamedata_data"},
         "&sign=054572b7e084ebea949b150a2e196893"},
        // md5("a b&=+é" + salt): escaped in the query, raw in the signature
        {"escaped but signed raw",
         {{"v", "a b&=+\xC3\xA9"}},
         std::nullopt,
         "&v=a+b%26%3d%2b%c3%a9&sign=662f686b6db56f8696a123bf9abee043"},
    };
    for (const auto& c : cases) {
        Params params = c.params;
        EXPECT_EQ(Protocol::SignedQuery(params, c.filter ? &*c.filter : nullptr, kSalt), c.query) << c.name;
    }
}

TEST(ProtocolQuery, FilteredKeyIsSignedButLeftOut) {
    Params withData{{"time", "905"}, {"gamedata_data", "blob"}};
    Params withoutData{{"time", "905"}};
    const std::vector<std::string> filter{"gamedata_data"};
    const std::string filtered = Protocol::SignedQuery(withData, &filter, kSalt);
    const std::string plain = Protocol::SignedQuery(withoutData, nullptr, kSalt);
    EXPECT_EQ(filtered.find("blob"), std::string::npos);
    EXPECT_EQ(filtered.substr(0, filtered.find("&sign=")), "&time=905");
    EXPECT_NE(filtered, plain);
    EXPECT_EQ(filtered, "&time=905&sign=" + Protocol::Md5(std::string("blob905") + kSalt));
}

TEST(ProtocolQuery, InsertionOrderDoesNotMatter) {
    Params a{{"ver", "1.0"}, {"pid", "11"},          {"ext1", "q"},
             {"ext", "p"},   {"gamedata_bag2", "2"}, {"gamedata_bag", "1"}};
    Params b{{"gamedata_bag", "1"}, {"ext", "p"},  {"gamedata_bag2", "2"},
             {"pid", "11"},         {"ext1", "q"}, {"ver", "1.0"}};
    const std::string qa = Protocol::SignedQuery(a, nullptr, kSalt);
    EXPECT_EQ(qa, Protocol::SignedQuery(b, nullptr, kSalt));
    // A key that is a prefix of another comes first.
    EXPECT_EQ(qa.substr(0, qa.find("&sign=")), "&ext=p&ext1=q&gamedata_bag=1&gamedata_bag2=2&pid=11&ver=1.0");
}

TEST(ProtocolQuery, AddingAKeyTwiceThrows) {
    Params params;
    params.Add("time", "1");
    EXPECT_THROW(params.Add("time", "2"), std::invalid_argument);
    EXPECT_EQ(*params.Find("time"), "1");
}

TEST(ProtocolReply, CheckTable) {
    const std::string good = R"({"code":1})";
    const std::string sig905 = "3e24ad30b173cddf1a73917238610768";  // md5(good + "905" + salt)
    struct Case {
        const char* name;
        std::string reply;
        std::int64_t time;
        bool valid;
    };
    std::string upper = sig905;
    for (auto& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const Case cases[] = {
        {"valid", good + "|&&|" + sig905, 905, true},
        {"trailing separator", good + "|&&|" + sig905 + "|&&|", 905, true},
        {"leading separator", "|&&|" + good + "|&&|" + sig905, 905, true},
        {"upper-case digest", good + "|&&|" + upper, 905, false},
        {"other time", good + "|&&|" + sig905, 906, false},
        {"empty", "", 905, false},
        {"no separator", good, 905, false},
        {"separator only", "|&&|", 905, false},
        {"three pieces", good + "|&&|" + sig905 + "|&&|x", 905, false},
        {"separator inside the JSON",
         R"({"a":"|&&|"})"
         "|&&|" +
             Protocol::Md5(std::string(R"({"a":"|&&|"})") + "905" + kSalt),
         905, false},
        {"signed but not JSON", Protocol::SignReply("code=1", 905, kSalt), 905, false},
        {"signed JSON that is not an object", Protocol::SignReply("123", 905, kSalt), 905, false},
        {"signed but cut off", Protocol::SignReply(R"({"code":1)", 905, kSalt), 905, false},
        {"other salt", Protocol::SignReply(good, 905, "other"), 905, false},
    };
    for (const auto& c : cases) {
        const auto reply = Protocol::CheckReply(c.reply, c.time, false, kSalt);
        EXPECT_EQ(reply.has_value(), c.valid) << c.name;
        if (reply) {
            EXPECT_EQ((*reply)["code"], 1) << c.name;
        }
    }
}

TEST(ProtocolReply, ListRepliesAreWrapped) {
    // md5("[1,2]" + "0" + salt)
    const auto reply = Protocol::CheckReply("[1,2]|&&|b2c3d2ac9d9e13f73c04b9291b611e0a", 0, false, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, Json::parse(R"({"list":[1,2]})"));
}

TEST(ProtocolReply, SingleQuotedNamesAndTexts) {
    const auto reply = Protocol::CheckReply(
        Protocol::SignReply(R"({'a':'it"s','b':"it's",'c':'x\'y'})", 7, kSalt), 7, false, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["a"], "it\"s");
    EXPECT_EQ((*reply)["b"], "it's");
    EXPECT_EQ((*reply)["c"], "x'y");
}

TEST(ProtocolReply, UrlDecodingHappensAfterTheSignatureCheck) {
    const std::string encoded = "%7B%22name%22%3A%22a+b%22%7D";  // {"name":"a b"}
    const std::string signedReply = Protocol::SignReply(encoded, 0, kSalt);
    EXPECT_FALSE(Protocol::CheckReply(signedReply, 0, false, kSalt).has_value());
    const auto decoded = Protocol::CheckReply(signedReply, 0, true, kSalt);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ((*decoded)["name"], "a b");
    // A signature over the decoded text does not pass: the check covers the text as received.
    const std::string overDecoded =
        encoded + "|&&|" + Protocol::Md5(std::string(R"({"name":"a b"})") + "0" + kSalt);
    EXPECT_FALSE(Protocol::CheckReply(overDecoded, 0, true, kSalt).has_value());
}

TEST(ProtocolReply, EncodedListIsDecodedThenWrapped) {
    const auto reply = Protocol::CheckReply(Protocol::SignReply("[%22a%22,2]", 0, kSalt), 0, true, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, Json::parse(R"({"list":["a",2]})"));
}

TEST(ProtocolReply, BadBytesNeverCrash) {
    const std::string texts[] = {std::string("{\"a\":\"\xff\xfe\"}"),
                                 "{\"a\":",
                                 "{'a':'unterminated}",
                                 "[",
                                 std::string(1, '\0'),
                                 "{}}",
                                 "'text'"};
    for (const auto& t : texts) {
        const auto reply = Protocol::CheckReply(Protocol::SignReply(t, 0, kSalt), 0, true, kSalt);
        if (reply) {
            EXPECT_TRUE(reply->is_object());
        }
    }
    // Malformed UTF-8 inside a text is read with a replacement character.
    const auto replaced = Protocol::ParseObject("{\"a\":\"x\xffy\"}");
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ((*replaced)["a"], "x\xEF\xBF\xBDy");
}

TEST(ProtocolReply, TextThatIsNotUtf8OrNestsTooDeepFailsTheCheck) {
    const std::string deep = std::string(Protocol::kMaxReplyDepth - 1, '[') + std::string(Protocol::kMaxReplyDepth - 1, ']');
    const std::string deeper = "[" + deep + "]";
    struct Case {
        const char* name;
        std::string text;
        bool needUrlDecode;
        bool ok;
    };
    const Case cases[] = {
        {"raw bytes that are not UTF-8", "{\"a\":\"x\xFFy\"}", false, false},
        {"the same in a URL-encoded reply", "{\"a\":\"x\xFFy\"}", true, false},
        {"escaped bytes are read as UTF-8 after decoding", "{\"a\":\"x%FFy\"}", true, true},
        {"nesting at the limit", "{'a':" + deep + "}", false, true},
        {"one level deeper", "{'a':" + deeper + "}", false, false},
        {"a list reply one level deeper", deeper, false, false},
    };
    for (const auto& c : cases) {
        const auto reply = Protocol::CheckReply(Protocol::SignReply(c.text, 5, kSalt), 5, c.needUrlDecode, kSalt);
        EXPECT_EQ(reply.has_value(), c.ok) << c.name;
    }
}

TEST(ProtocolErrorObject, HoldsTheCodeAndTheFixedText) {
    for (int code : {ErrorCode::NoNetwork, ErrorCode::Fail, ErrorCode::Exists, ErrorCode::OK}) {
        const Json error = Protocol::ErrorObject(code);
        EXPECT_EQ(error["errorcode"], code);
        EXPECT_EQ(error["error"], "您的网络不稳定");
        EXPECT_EQ(error.size(), 2u);
    }
}

TEST(ProtocolErrorCode, Values) {
    EXPECT_EQ(ErrorCode::NoNetwork, -1);
    EXPECT_EQ(ErrorCode::Resubmit, -2);
    EXPECT_EQ(ErrorCode::Unknown, -3);
    EXPECT_EQ(ErrorCode::Empty, -4);
    EXPECT_EQ(ErrorCode::Busy, -5);
    EXPECT_EQ(ErrorCode::Fail, -6);
    EXPECT_EQ(ErrorCode::Ban, -7);
    EXPECT_EQ(ErrorCode::NotExist, -8);
    EXPECT_EQ(ErrorCode::Exists, -9);
    EXPECT_EQ(ErrorCode::OK, 1);
}

// Sets the process time zone for one test and restores it afterwards.
class ZoneTest : public ::testing::Test {
protected:
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        had_ = tz != nullptr;
        saved_ = had_ ? tz : "";
    }
    void TearDown() override {
        if (had_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_ = false;
    std::string saved_;
};

TEST_F(ZoneTest, CurTimeFollowsTheZoneOffsetSince1970) {
    const std::int64_t winter = 1705320000;  // 2024-01-15 12:00 UTC
    const std::int64_t summer = 1721044800;  // 2024-07-15 12:00 UTC
    struct Case {
        const char* zone;
        std::int64_t unix;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"Europe/Berlin", winter, winter},
        {"Europe/Berlin", summer, summer + 3600},
        {"UTC", summer, summer},
        {"Asia/Tokyo", summer, summer},
        // No daylight saving, but the standard offset moved from +7:30 (1970) to +8:00 (1982).
        {"Asia/Singapore", winter, winter + 1800},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(Protocol::CurTimeAt(c.unix * 1000 + 999), c.expected) << c.zone << " " << c.unix;
    }
}

TEST_F(ZoneTest, CurTimeTruncatesTowardZero) {
    SetZone("UTC");
    EXPECT_EQ(Protocol::CurTimeAt(1999), 1);
    EXPECT_EQ(Protocol::CurTimeAt(-1999), -1);
}

TEST(ProtocolMask, HidesEveryQueryValueButTheEndpoint) {
    EXPECT_EQ(Protocol::MaskUrl("http://api.x/api/vade.php?act=log&log=boom&time=905&sign=abc"),
              "http://api.x/api/vade.php?act=log&log=***&time=***&sign=***");
    EXPECT_EQ(Protocol::MaskUrl("http://api.x/api/date.php?&pid=11&sign=abc"),
              "http://api.x/api/date.php?&pid=***&sign=***");
    EXPECT_EQ(Protocol::MaskUrl("http://api.x/file.bin"), "http://api.x/file.bin");
}

}  // namespace
}  // namespace VerumoFW
