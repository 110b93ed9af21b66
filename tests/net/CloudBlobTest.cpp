/*
 * Checks that CloudBlob packs a record into Base64 over gzip over a small framed file, and reads
 * it back without losing a bit. The helpers build that frame by hand, from U32 through Entry and
 * File to Gzipped, so a case can damage one layer and leave the others sound. The frame is the
 * magic, a version byte, an entry count and then the entries, each a key and a value with their
 * lengths in front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/base/Base64.h"
#include "engine/base/BinaryFormatter.h"
#include "engine/base/Gzip.h"
#include "net/CloudBlob.h"
#include "shell/PlayerData.h"

namespace VerumoFW {
namespace {

std::string Gzipped(const std::string& bytes) {
    return engine::Base64::Encode(engine::Gzip::Compress(bytes).value());
}

// Lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
std::string U32(std::uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

// The count is passed apart from the entries, so a test can claim two and supply one.
std::string File(std::uint32_t count, const std::string& entries) {
    return std::string(CloudBlob::kMagic) + '\x01' + U32(count) + entries;
}

// The lengths count bytes, not characters.
std::string Entry(const std::string& key, const std::string& value) {
    return U32(static_cast<std::uint32_t>(key.size())) + key + U32(static_cast<std::uint32_t>(value.size())) + value;
}

TEST(CloudBlobTest, RecordComesBackBitForBit) {
    PlayerData record;
    record.UserName = std::string(3000, 'x') + "名前 🎮 ñ";
    record.NickName = "\xe2\x82\xac\0tail";
    // A NaN with a payload and a negative zero are values whose bits can be lost without an
    // ordinary comparison telling.
    record.brainPower = std::nan("0x5ca1");
    record.cash = -0.0;
    record.musicVolum = std::numeric_limits<float>::quiet_NaN();
    record.CoinsNum = 123456;
    const auto blob = CloudBlob::PackRecord(record);
    ASSERT_TRUE(blob.ok());
    const auto back = CloudBlob::UnpackRecord<PlayerData>(blob.value());
    ASSERT_TRUE(back.has_value());
    // NaN is unequal to itself: compare the stored bytes instead.
    EXPECT_EQ(engine::BinaryFormatter::Serialize(*back), engine::BinaryFormatter::Serialize(record));
    // -0.0 equals 0.0, so the sign is asked for directly.
    EXPECT_TRUE(std::signbit(back->cash));
}

TEST(CloudBlobTest, DamagedBlobsAreErrors) {
    const std::string record = engine::BinaryFormatter::Serialize(PlayerData{});
    const std::string good = CloudBlob::Pack(record).value();
    // Before the value the file has 4 + 1 + 4 bytes of header and 4 + 13 + 4 for the key and the
    // lengths, 30 in all. Cutting at 40 thus leaves 10 bytes of the record, fewer than its length
    // field promises.
    const struct {
        const char* what;
        std::string blob;
    } cases[] = {
        {"not Base64", "@@@@"},
        {"not gzip", engine::Base64::Encode("plain bytes")},
        {"cut gzip", engine::Base64::Encode(engine::Base64::Decode(good).value().substr(0, 20))},
        // A sound file whose 4 MiB entry takes it past the 4 MiB cap.
        {"too large unpacked", Gzipped(File(1, Entry("gamedata_data", std::string(4u << 20, '\0'))))},
        {"other magic", Gzipped("ABCD" + File(1, Entry("gamedata_data", record)).substr(4))},
        {"other version", Gzipped(std::string(CloudBlob::kMagic) + '\x02' + U32(0))},
        {"no entry", Gzipped(File(1, Entry("other", record)))},
        {"entry longer than the file", Gzipped(File(1, Entry("gamedata_data", record)).substr(0, 40))},
        {"trailing bytes", Gzipped(File(1, Entry("gamedata_data", record)) + "x")},
        {"count larger than the entries", Gzipped(File(2, Entry("gamedata_data", record)))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(CloudBlob::Unpack(c.blob).ok()) << c.what;
    }
    // The undamaged blob still opens, so the refusals above come from the damage.
    EXPECT_EQ(CloudBlob::Unpack(good).value(), record);
    // A blob of another record type is unreadable as a PlayerData.
    EXPECT_FALSE(CloudBlob::UnpackRecord<PlayerData>(CloudBlob::PackRecord(std::string("x")).value()));
}

// Whatever Pack accepts, Unpack reads back: a save the cloud keeps but no device can read is lost.
TEST(CloudBlobTest, EveryRecordPackAcceptsUnpacksAndLargerOnesAreRefused) {
    // The cap applies to the whole unpacked file, so a record may be at most the cap less these 30
    // bytes; one byte more is refused.
    const std::size_t overhead = File(1, Entry("gamedata_data", "")).size();
    const struct {
        std::size_t size;
        bool packs;
    } cases[] = {
        {0, true},
        {CloudBlob::kMaxUnpackedSize - overhead, true},
        {CloudBlob::kMaxUnpackedSize - overhead + 1, false},
        {CloudBlob::kMaxUnpackedSize, false},
    };
    for (const auto& c : cases) {
        // One repeated byte compresses to very little, so a refusal here must come from the
        // unpacked size.
        const std::string entry(c.size, '\x7f');
        const auto blob = CloudBlob::Pack(entry);
        ASSERT_EQ(blob.ok(), c.packs) << c.size;
        if (blob.ok()) {
            const auto back = CloudBlob::Unpack(blob.value());
            ASSERT_TRUE(back.ok()) << c.size << ": " << back.error();
            EXPECT_EQ(back.value(), entry) << c.size;
        }
    }
}

}  // namespace
}  // namespace VerumoFW
