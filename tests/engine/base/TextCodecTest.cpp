/*
 * Checks the text and byte codecs against known answers, in both directions where there are two,
 * and against damaged input. The codecs treat bad input differently: Base64 and Gzip return an
 * error, while Url and Utf8 always give a result and put U+FFFD in place of ill-formed bytes. The
 * tests share no state, and most walk a table of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "engine/base/Base64.h"
#include "engine/base/Gzip.h"
#include "engine/base/Md5.h"
#include "engine/base/Url.h"
#include "engine/base/Utf8.h"

using namespace engine;

namespace {

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Raw gives the 16 digest bytes themselves; Hex writes each as two digits, 32 in all.
    EXPECT_EQ(Md5::Raw("abc").size(), 16u);
}

// The padding rule changes at 56 bytes of the last block and a second block starts at 64: lengths
// around both, bytes with the high bit set, and one input long enough to carry its bit count past
// 32 bits' worth of low bytes.
TEST(Md5Test, BlockBoundariesAndHighBytes) {
    // 768 bytes fill twelve blocks exactly. The values from 128 up go wrong if a signed char is
    // widened with its sign.
    std::string allBytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) {
            allBytes += static_cast<char>(b);
        }
    }
    // Padding adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 just fits one block,
    // while 56 needs a second. 119 and 120 repeat this one block later.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
        {allBytes, "e6899eaaf06fd702f3ed3f988eb19362"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& [input, digest] : cases) {
        EXPECT_EQ(Md5::Hex(input), digest) << input.size() << " bytes";
    }
}

TEST(Base64Test, KnownAnswersBothWays) {
    // Three bytes become four characters, so lengths 0 to 6 go through each amount of padding
    // twice. In the last case the bits of 00 ff split into 0, 15 and 60, which are A, P and 8,
    // plus one padding sign.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff", 2), "AP8="},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), coded);
        auto back = Base64::Decode(coded);
        ASSERT_TRUE(back.ok()) << coded;
        EXPECT_EQ(back.value(), plain);
    }
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy").value(), "foobar") << "line breaks are skipped";
}

TEST(Base64Test, MalformedTextIsAnError) {
    // Padding is required and must be exact: "Zm9" lacks it, "Zg=" has too little, and nothing may
    // follow it. "Z===" holds a single character, whose 6 bits don't make a byte.
    for (const char* text : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "=Zg=", "Zg=a", "Zm9"}) {
        auto r = Base64::Decode(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error().empty());
    }
}

TEST(GzipTest, KnownStreamAndRoundTrips) {
    const unsigned char hello[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x03, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0xe7, 0x02, 0x00,
                                   0x20, 0x30, 0x3a, 0x36, 0x06, 0x00, 0x00, 0x00};
    // The array holds zero bytes and has no terminator, so its length has to come from sizeof.
    auto text = Gzip::Decompress(std::string_view(reinterpret_cast<const char*>(hello), sizeof hello));
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(text.value(), "hello\n");

    std::string big;
    // k is a long because the product reaches 2,375,692,081, more than a 32-bit int holds.
    for (long k = 0; k < 300000; ++k)
        big += static_cast<char>((k * 7919) % 251);
    for (const std::string& data : {std::string(), std::string("a\0b", 3), big}) {
        auto packed = Gzip::Compress(data);
        ASSERT_TRUE(packed.ok());
        // 10 bytes of header and 8 of trailer make 18, even for empty data.
        ASSERT_GE(packed.value().size(), 18u) << "a gzip member has a header and a trailer";
        EXPECT_EQ(static_cast<unsigned char>(packed.value()[0]), 0x1f);
        auto back = Gzip::Decompress(packed.value());
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), data);
    }
}

TEST(GzipTest, DamagedStreamsAreErrors) {
    std::string packed = Gzip::Compress("some text that is long enough to compress, some text").value();
    // Each proper prefix must fail, also those that lack only part of the trailer, when all the
    // text has already been unpacked.
    for (std::size_t n = 0; n < packed.size(); ++n) {
        EXPECT_FALSE(Gzip::Decompress(packed.substr(0, n)).ok()) << "truncated to " << n;
    }
    EXPECT_FALSE(Gzip::Decompress(packed + "junk").ok()) << "trailing bytes";
    std::string flipped = packed;
    // The trailer is 4 bytes of CRC and 4 of length, so the sixth byte from the end is the third
    // of the CRC. The data itself still unpacks, and only the checksum can reveal the change.
    flipped[packed.size() - 6] ^= 0x01;  // inside the CRC of the trailer
    EXPECT_FALSE(Gzip::Decompress(flipped).ok());
    EXPECT_FALSE(Gzip::Decompress("plain text, not gzip").ok());
}

TEST(GzipTest, OutputLimitStopsABomb) {
    std::string packed = Gzip::Compress(std::string(10 << 20, '\0')).value();
    EXPECT_LT(packed.size(), 64u << 10);
    // 10 MiB of equal bytes pack into less than 64 KiB, so the packed size says little about the
    // output. The limit of 1 MiB applies to the unpacked bytes.
    auto r = Gzip::Decompress(packed, 1 << 20);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(Gzip::Decompress(packed, 10 << 20).ok()) << "exactly the limit is allowed";
}

TEST(UrlTest, EncodeEscapesAsTheServersExpect) {
    // A space becomes a plus sign, so a real plus has to be escaped or it would come back as a
    // space. Hex digits are lower case, and text beyond ASCII is escaped byte by byte from its
    // UTF-8 form.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"a b", "a+b"},
        {"&", "%26"},
        {"=+", "%3d%2b"},
        {"é", "%c3%a9"},
        {"AZaz09()*-._~", "AZaz09()*-._~"},
        {"!\"#$%&',/:;<=>?@[\\]^`{|}",
         "%21%22%23%24%25%26%27%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        {std::string("\x01\x7f", 2), "%01%7f"},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(Url::Encode(raw), escaped) << raw;
        EXPECT_EQ(Url::Decode(escaped), raw) << escaped;
    }
}

TEST(UrlTest, DecodeToleratesBadEscapes) {
    // An escape that is cut off or has a wrong digit stays as it stands. Upper-case digits are
    // accepted, and a decoded byte that isn't valid UTF-8 turns into U+FFFD. In "%2541" only "%25"
    // is an escape, and the 41 after it is plain text.
    const std::pair<std::string, std::string> cases[] = {
        {"a+b", "a b"},   {"%41", "A"},     {"%4", "%4"},    {"%", "%"},
        {"%zz1", "%zz1"}, {"100%", "100%"}, {"%C3%A9", "é"}, {"%ff", "\xef\xbf\xbd"},
        {"%2541", "%41"},  // decoded once only
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Url::Decode(in), out) << in;
}

TEST(Utf8Test, DecodeReplacesEachIllFormedPiece) {
    // A sequence that starts well and is cut off gives one U+FFFD, so e4 b8 gives one. In ed a0 80
    // the second byte can't follow the first, so each byte fails alone and gives three. The last
    // literal is split because "\xffa" would be read as one longer hex escape.
    const std::pair<std::string, std::u32string> cases[] = {
        {"", U""},
        {"aé中😀", U"aé中😀"},
        {"\x80", U"\uFFFD"},                                // stray continuation byte
        {"\xc3", U"\uFFFD"},                                // cut off
        {"\xe4\xb8", U"\uFFFD"},                            // cut off after two of three
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xe4\xb8x", U"\uFFFDx"},                          // the byte that breaks a sequence starts the next
        {"\xff"
         "a",
         U"\uFFFDa"},
    };
    for (const auto& [bytes, points] : cases) {
        EXPECT_EQ(Utf8::Decode(bytes), points) << bytes;
        // Replaced bytes encode back as ef bf bd, which differs from the input, so only
        // well-formed text survives the round trip.
        EXPECT_EQ(Utf8::IsValid(bytes), Utf8::Encode(points) == bytes) << bytes;
    }
}

TEST(Utf8Test, EncodeLengthAndSanitize) {
    EXPECT_EQ(Utf8::Encode(U"aé中😀"), "aé中😀");
    // A lone surrogate and a value above U+10FFFF have no UTF-8 form, so each becomes U+FFFD.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, 0x110000}), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(Utf8::Utf16Length("aé中😀"), 5u) << "the emoji takes two units";
    // Neither byte can start a sequence, so each counts as one U+FFFD, which is one unit.
    EXPECT_EQ(Utf8::Utf16Length("\xff\xfe"), 2u);
    EXPECT_EQ(Utf8::Sanitize("ok \xef\xbf\xbd"), "ok \xef\xbf\xbd") << "a real U+FFFD is valid text";
    EXPECT_EQ(Utf8::Sanitize("a\xffz"), "a\xef\xbf\xbdz");
}

}  // namespace
