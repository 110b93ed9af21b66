/*
 * Checks a serializer that turns records, lists and plain values into a checksummed stream that
 * names its own types, and reads them back. The record types here list their fields in Serialize,
 * which serves both directions. The tests cover exact round trips, records whose layout has
 * changed, and damaged streams. Because the checksum would already stop most bad input, Sealed,
 * U32 and Str build streams by hand with a correct one, which lets the checks behind it be tested
 * too.
 */
#include "engine/base/BinaryFormatter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using engine::Archive;
using engine::BinaryFormatter;

namespace {

struct Inner {
    // This name goes into the stream's type signature, as in RSample; below, and decides whether a
    // stream fits the type being read.
    static constexpr std::string_view kTypeName = "Inner";
    std::int32_t id = 0;
    std::string label;
    // The same calls write and read, and the names given here are the keys by which stored fields
    // are found again.
    void Serialize(Archive& ar) {
        ar.Field("id", id);
        ar.Field("label", label);
    }
    bool operator==(const Inner&) const = default;
};

// The defaults of the plain fields differ from zero, so a field left at its default can be told
// from one that was merely cleared.
struct Sample {
    static constexpr std::string_view kTypeName = "Sample";
    bool flag = true;
    std::int32_t i32 = 1;
    std::int64_t i64 = 2;
    float f = 3.f;
    double d = 4.0;
    std::string s = "five";
    std::vector<std::int32_t> ints;
    std::vector<std::string> texts;
    std::vector<double> doubles;
    std::vector<Inner> inners;
    Inner inner;
    void Serialize(Archive& ar) {
        ar.Field("flag", flag);
        ar.Field("i32", i32);
        ar.Field("i64", i64);
        ar.Field("f", f);
        ar.Field("d", d);
        ar.Field("s", s);
        ar.Field("ints", ints);
        ar.Field("texts", texts);
        ar.Field("doubles", doubles);
        ar.Field("inners", inners);
        ar.Field("inner", inner);
    }
};

// The same type as an older build wrote it: fewer fields, one that was dropped since.
struct SampleOld {
    static constexpr std::string_view kTypeName = "Sample";
    std::int32_t i32 = 0;
    std::string s;
    // No stream read into this type carries the field, so 99 after a read means it was left alone.
    std::int32_t dropped = 99;
    void Serialize(Archive& ar) {
        ar.Field("i32", i32);
        ar.Field("s", s);
        ar.Field("dropped", dropped);
    }
};

// The same type with a field whose type changed.
struct SampleRetyped {
    // Sharing the name gets the stream past the check of the record type, so the refusal has to
    // come from the field.
    static constexpr std::string_view kTypeName = "Sample";
    double i32 = 0;
    void Serialize(Archive& ar) { ar.Field("i32", i32); }
};

Sample Filled() {
    Sample v;
    v.flag = false;
    v.i32 = std::numeric_limits<std::int32_t>::min();
    v.i64 = std::numeric_limits<std::int64_t>::max();
    v.f = std::bit_cast<float>(0x7FC12345u);             // NaN with a payload
    v.d = std::bit_cast<double>(0xFFF4000000000123ull);  // negative signalling NaN
    // The explicit length keeps the zero byte and what follows it; without it the text would end
    // after the first letter.
    v.s = std::string("a\0b\xff\xfe", 5);
    v.ints = {0, -1, 1170};
    v.texts = {"", std::string(1, '\0'), "x"};
    // The negative zero compares equal to plain zero, so only a comparison of bits notices a lost
    // sign.
    v.doubles = {-0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::max(), 1170.0};
    v.inners = {{1, "one"}, {2, ""}};
    v.inner = {-7, "nested"};
    return v;
}

template <class T>
std::uint64_t Bits(T v) {
    if constexpr (sizeof(T) == 4)
        return std::bit_cast<std::uint32_t>(v);
    else
        return std::bit_cast<std::uint64_t>(v);
}

void ExpectSameBits(const Sample& a, const Sample& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.i32, b.i32);
    EXPECT_EQ(a.i64, b.i64);
    EXPECT_EQ(Bits(a.f), Bits(b.f));
    EXPECT_EQ(Bits(a.d), Bits(b.d));
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.ints, b.ints);
    EXPECT_EQ(a.texts, b.texts);
    // The loop below indexes both lists by the size of the first, so a mismatch has to stop here.
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.doubles.size(), b.doubles.size());
    for (std::size_t k = 0; k < a.doubles.size(); ++k)
        EXPECT_EQ(Bits(a.doubles[k]), Bits(b.doubles[k])) << k;
    EXPECT_EQ(a.inners, b.inners);
    EXPECT_EQ(a.inner, b.inner);
}

// A stream built by hand around a body, with a correct checksum, so that only the body is wrong.
std::string Sealed(const std::string& signature, const std::string& body, char version = 1) {
    // The layout is a 4-byte mark, the version byte, the signature's length and text, the body,
    // and last a CRC-32 over everything before it. The numbers are copied in the machine's own
    // byte order.
    std::string out = "PPBF";
    out += version;
    std::uint32_t n = static_cast<std::uint32_t>(signature.size());
    out.append(reinterpret_cast<const char*>(&n), 4);
    out += signature;
    out += body;
    std::uint32_t crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
    out.append(reinterpret_cast<const char*>(&crc), 4);
    return out;
}

std::string U32(std::uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Text is stored as a 4-byte length and then its bytes, so Str("i32") takes 7 bytes.
std::string Str(const std::string& s) {
    return U32(static_cast<std::uint32_t>(s.size())) + s;
}

TEST(BinaryFormatterTest, RecordComesBackBitForBit) {
    Sample v = Filled();
    auto back = BinaryFormatter::Deserialize<Sample>(BinaryFormatter::Serialize(v));
    ASSERT_TRUE(back.has_value());
    ExpectSameBits(v, *back);
}

TEST(BinaryFormatterTest, AnyTextComesBackUnchanged) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    // Empty text, zero bytes, every byte value, a long text and invalid UTF-8: text has to be
    // carried as plain bytes, with no terminator and no check of its encoding.
    for (const std::string& text : {std::string(), std::string(3, '\0'), all, std::string(100000, 'q'),
                                    std::string("\xc3\x28 broken utf-8")}) {
        Sample v;
        v.s = text;
        auto back = BinaryFormatter::Deserialize<Sample>(BinaryFormatter::Serialize(v));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->s, text);
    }
}

TEST(BinaryFormatterTest, ListsAndPlainValuesStandAlone) {
    std::vector<double> levels = {3, 7, 1170};
    auto back = BinaryFormatter::Deserialize<std::vector<double>>(BinaryFormatter::Serialize(levels));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, levels);
    auto empty =
        BinaryFormatter::Deserialize<std::vector<double>>(BinaryFormatter::Serialize(std::vector<double>{}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
    // can break code that works for other lists. The empty inner list checks that each one keeps
    // its own count.
    auto nested = BinaryFormatter::Deserialize<std::vector<std::vector<bool>>>(
        BinaryFormatter::Serialize(std::vector<std::vector<bool>>{{true, false}, {}}));
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, (std::vector<std::vector<bool>>{{true, false}, {}}));
}

TEST(BinaryFormatterTest, AnotherTypeOfObjectIsRefused) {
    std::string error;
    EXPECT_FALSE(BinaryFormatter::Deserialize<Sample>(BinaryFormatter::Serialize(Inner{1, "x"}), &error));
    EXPECT_NE(error.find("Inner"), std::string::npos) << error;
    EXPECT_FALSE(BinaryFormatter::Deserialize<std::vector<double>>(BinaryFormatter::Serialize(Sample{})));
    EXPECT_FALSE(BinaryFormatter::Deserialize<Sample>(BinaryFormatter::Serialize(std::vector<double>{1})));
    // The list is empty, so no element could clash; the element type in the signature alone must
    // cause the refusal.
    EXPECT_FALSE(
        BinaryFormatter::Deserialize<std::vector<float>>(BinaryFormatter::Serialize(std::vector<double>{})));
}

TEST(BinaryFormatterTest, OlderAndNewerLayoutsOfTheSameRecord) {
    SampleOld old;
    old.i32 = 1170;
    old.s = "kept";
    // SampleOld carries the same type name as Sample, and the fields are matched by name.
    auto upgraded = BinaryFormatter::Deserialize<Sample>(BinaryFormatter::Serialize(old));
    ASSERT_TRUE(upgraded.has_value()) << "a record that gained fields must read an older stream";
    EXPECT_EQ(upgraded->i32, 1170);
    EXPECT_EQ(upgraded->s, "kept");
    EXPECT_EQ(upgraded->i64, 2) << "a field the stream lacks keeps its default";
    EXPECT_EQ(upgraded->inner, Inner{});

    auto downgraded = BinaryFormatter::Deserialize<SampleOld>(BinaryFormatter::Serialize(Filled()));
    ASSERT_TRUE(downgraded.has_value()) << "fields the record no longer has are skipped";
    EXPECT_EQ(downgraded->dropped, 99);

    // An int32 is stored where a double is wanted. It is not converted, and the error has to name
    // the field.
    std::string error;
    EXPECT_FALSE(BinaryFormatter::Deserialize<SampleRetyped>(BinaryFormatter::Serialize(old), &error));
    EXPECT_NE(error.find("i32"), std::string::npos) << error;
}

TEST(BinaryFormatterTest, EveryTruncationIsRefused) {
    std::string bytes = BinaryFormatter::Serialize(Filled());
    // Stops one short of the full size, since the whole stream is the one prefix that must be
    // accepted.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ASSERT_FALSE(BinaryFormatter::Deserialize<Sample>(std::string_view(bytes).substr(0, n))) << n;
    }
}

TEST(BinaryFormatterTest, EveryChangedByteIsRefused) {
    std::string bytes = BinaryFormatter::Serialize(Filled());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all bits. None is zero, so the byte
        // really changes each time.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            ASSERT_FALSE(BinaryFormatter::Deserialize<Sample>(damaged)) << at << " ^ " << int(mask);
        }
    }
    EXPECT_FALSE(BinaryFormatter::Deserialize<Sample>(bytes + "x")) << "trailing byte";
}

TEST(BinaryFormatterTest, ForgedStreamsWithAValidChecksumAreRefused) {
    // The head of a stored field: its name, then its type signature. The value follows it.
    const std::string i32 = Str("i32") + Str("i");
    std::string deepRecords = U32(0);
    // Built from the inside out: it starts as a record with no fields, and each round wraps it in
    // a record whose single field holds the previous one, 1000 levels in all.
    for (int k = 0; k < 1000; ++k)
        deepRecords = U32(1) + Str("inner") + Str("RSample;") + deepRecords;
    // Each row breaks one rule of the body, the signature or the version. The oversized counts
    // must be refused before memory is set aside for them: 0xFFFFFFFF doubles would need about 32
    // GiB, though the body has only 4 bytes.
    struct Case {
        const char* what;
        std::string signature;
        std::string body;
        char version = 1;
    } const cases[] = {
        {"text longer than the data", "s", U32(0xFFFFFFF0u) + "abc"},
        {"list count beyond the data", "Ld", U32(0xFFFFFFFFu)},
        {"list of lists count beyond the data", "LLs", U32(0x40000000u) + U32(0)},
        {"record field count beyond the data", "RSample;", U32(0x7FFFFFFFu)},
        {"boolean that is neither 0 nor 1", "b", "\x02"},
        {"bytes after the value", "i", U32(5) + "z"},
        {"field appears twice", "RSample;", U32(2) + i32 + U32(1) + i32 + U32(2)},
        {"field with a bad type signature", "RSample;", U32(1) + Str("i32") + Str("q") + U32(1)},
        {"field type cut short", "RSample;", U32(1) + Str("x") + Str("L") + U32(0)},
        {"record type name never ends", "RSample", U32(0)},
        {"type signature nested too deep", "RSample;",
         U32(1) + Str("x") + Str(std::string(1000, 'L') + "d") + U32(0)},
        {"records nested too deep", "RSample;", deepRecords},
        {"unknown format version", "i", U32(1), 2},
    };
    for (const auto& c : cases) {
        std::string stream = Sealed(c.signature, c.body, c.version);
        std::string error;
        // Each stream is offered to several types, because a type that does not match the
        // signature may refuse before it looks at the body. The list of doubles, for example, is
        // the one that gets as far as the count in the Ld row. Only the Sample read fills the
        // error text checked below.
        bool refused = !BinaryFormatter::Deserialize<Sample>(stream, &error) &&
                       !BinaryFormatter::Deserialize<std::string>(stream) &&
                       !BinaryFormatter::Deserialize<std::vector<double>>(stream) &&
                       !BinaryFormatter::Deserialize<std::vector<std::vector<std::string>>>(stream) &&
                       !BinaryFormatter::Deserialize<bool>(stream) &&
                       !BinaryFormatter::Deserialize<std::int32_t>(stream);
        EXPECT_TRUE(refused) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(BinaryFormatterTest, HandBuiltStreamMatchesTheWriter) {
    // Guards the checksum helper above, so the forged-stream cases really test the body.
    EXPECT_EQ(Sealed("i", U32(1170)), BinaryFormatter::Serialize(std::int32_t{1170}));
}

TEST(BinaryFormatterTest, GarbageIsRefused) {
    std::string noise;
    std::uint32_t x = 12345;
    for (int k = 0; k < 4096; ++k) {
        // Unsigned arithmetic wraps, so the fixed start value gives the same noise on every run.
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        x = x * 1664525u + 1013904223u;
        noise += static_cast<char>(x >> 24);
    }
    // The last input starts with the right mark, so it gets past a check of the first four bytes.
    for (const std::string& bytes : {std::string(), std::string("PPBF"), noise, "PPBF" + noise}) {
        std::string error;
        EXPECT_FALSE(BinaryFormatter::Deserialize<Sample>(bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
