/*
 * Exercises Tool's save and load of records on real files in a temporary folder, comparing results
 * by field bits, by bytes on disk, by the number of logged errors and by the names left in the
 * folder. The fixture gives each of its tests a new folder, log capture and target path. A load
 * gives back a complete value or an empty optional. Content that can be read but not decoded is
 * copied to the path plus ".damaged" during the load, while something that cannot be read at all
 * is moved there by the next save. The closing tests cover DataManager and SerializableList and
 * touch no files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "shell/DataManager.h"
#include "shell/PlayerData.h"
#include "engine/base/SerializableList.h"
#include "shell/Tool.h"
#include "tests/shell/LogCapture.h"
#include "tests/shell/TempDir.h"

namespace {

// A path that cannot be opened gives an empty string, just as an empty file does, so only a
// comparison with non-empty bytes also shows that the file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes when it goes out of scope, so the bytes are in the file before the caller's
// next load. A failed write is not reported.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Compares every field, the floating-point ones by their bits.
void ExpectSameBits(const PlayerData& a, const PlayerData& b) {
    // Plain == would call a NaN different from itself and -0.0 equal to 0.0. As bit patterns, a
    // NaN matches itself when its payload survived, and a lost minus sign shows up.
    auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    auto fbits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    EXPECT_EQ(bits(a.brainPower), bits(b.brainPower));
    EXPECT_EQ(bits(a.cash), bits(b.cash));
    EXPECT_EQ(fbits(a.musicVolum), fbits(b.musicVolum));
    EXPECT_EQ(fbits(a.soundVolum), fbits(b.soundVolum));
    EXPECT_EQ(bits(a.UnlockHightestLevel), bits(b.UnlockHightestLevel));
    EXPECT_EQ(bits(a.EnterHightestLevel), bits(b.EnterHightestLevel));
    EXPECT_EQ(bits(a.PassHighestLevel), bits(b.PassHighestLevel));
    EXPECT_EQ(bits(a.ShowAdsTotalTimes), bits(b.ShowAdsTotalTimes));
    EXPECT_EQ(bits(a.SuccessiveNoAdsStages), bits(b.SuccessiveNoAdsStages));
    EXPECT_EQ(bits(a.SuccessiveIntAdsTimes), bits(b.SuccessiveIntAdsTimes));
    // The zeroing is done on copies, so the caller's records stay intact. It is needed because a
    // NaN left in place would make the whole-record comparison fail even when its bits match. A
    // floating-point field added to PlayerData needs both a bit comparison above and a zeroing
    // below.
    PlayerData x = a;
    PlayerData y = b;
    // With the floating-point fields equal in bits, the rest must compare equal too.
    x.brainPower = y.brainPower = x.cash = y.cash = 0;
    x.musicVolum = y.musicVolum = x.soundVolum = y.soundVolum = 0;
    x.UnlockHightestLevel = y.UnlockHightestLevel = x.EnterHightestLevel = y.EnterHightestLevel = 0;
    x.PassHighestLevel = y.PassHighestLevel = x.ShowAdsTotalTimes = y.ShowAdsTotalTimes = 0;
    x.SuccessiveNoAdsStages = y.SuccessiveNoAdsStages = x.SuccessiveIntAdsTimes = y.SuccessiveIntAdsTimes = 0;
    EXPECT_EQ(x, y);
}

class RecordFileTest : public ::testing::Test {
protected:
    TempDir dir;
    LogCapture log;
    // Members are initialised in declaration order, so dir has to stay above path, whose
    // initialiser calls it.
    std::string path = dir.File("PlayerData.txt");
};

TEST_F(RecordFileTest, ANewRecordReadsBackWithItsDefaults) {
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    const std::optional<PlayerData> loaded = Tool::UniversalLoadDataByBF<PlayerData>(path);
    // An assertion rather than an expectation, because the checks below dereference the optional.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->musicVolum, 1.0f);
    EXPECT_EQ(loaded->soundVolum, 1.0f);
    EXPECT_EQ(loaded->curLanguage, 1);
    EXPECT_EQ(loaded->ver, "0");
    EXPECT_EQ(loaded->version, "1.0.1");
    EXPECT_EQ(loaded->UnlockHightestLevel, 1);
    EXPECT_TRUE(loaded->isOrganic);
    EXPECT_TRUE(loaded->isFirstLoading);
    EXPECT_TRUE(loaded->isVibrate);
    EXPECT_FALSE(loaded->isVip);
    EXPECT_EQ(loaded->CoinsNum, 0);
    // The rest of the table's defaults.
    EXPECT_EQ(loaded->UserId, 0);
    EXPECT_EQ(loaded->adid, "");
    EXPECT_EQ(loaded->UserName, "");
    EXPECT_EQ(loaded->Password, "");
    EXPECT_EQ(loaded->NickName, "");
    EXPECT_EQ(loaded->setUpTime, 0);
    EXPECT_TRUE(loaded->isFirstLogin);
    EXPECT_EQ(loaded->brainPower, 0);
    EXPECT_EQ(loaded->cash, 0);
    EXPECT_EQ(loaded->day_end, 0);
    EXPECT_EQ(loaded->day_end_last, 0);
    EXPECT_EQ(loaded->week_end, 0);
    EXPECT_EQ(loaded->week_end_last, 0);
    EXPECT_EQ(loaded->EnterHightestLevel, 0);
    EXPECT_EQ(loaded->PassHighestLevel, 0);
    EXPECT_FALSE(loaded->isAppReviewed);
    EXPECT_TRUE(loaded->IsFirstOpenSelectMode);
    EXPECT_EQ(loaded->ShowAdsTotalTimes, 0);
    EXPECT_EQ(loaded->SuccessiveNoAdsStages, 0);
    EXPECT_EQ(loaded->SuccessiveIntAdsTimes, 0);
    EXPECT_FALSE(loaded->NoAdsTipsOpend);
    // The literals above pin the default values themselves; this comparison goes through the whole
    // record again and also tells 0.0 from -0.0.
    ExpectSameBits(*loaded, PlayerData{});

    // The save logs the file's full path.
    bool logged = false;
    // Other log entries are allowed. One entry of type Log whose text is exactly the absolute path
    // is enough.
    for (const auto& e : log.entries()) {
        logged =
            logged || (e.type == engine::LogType::Log && e.text == std::filesystem::absolute(path).string());
    }
    EXPECT_TRUE(logged);
}

TEST_F(RecordFileTest, EveryFieldReadsBackExactly) {
    // Apart from UserName, every field gets a value that differs from its default, the booleans by
    // being inverted. A field lost on the way to or from the file would come back as its default
    // and fail the comparison.
    PlayerData p;
    p.UserId = std::numeric_limits<std::int32_t>::min();
    p.adid = "38400000-8cf0-11bd-b23e-10b96e40000d";
    p.isOrganic = false;
    p.UserName = "";  // empty stays empty
    // The explicit length of 10 is 3 + 1 + 6 characters. Without it the string would end at the
    // zero byte and hold just "nul".
    p.Password = std::string("nul\0inside", 10);
    // The bytes FF and FE never occur in valid UTF-8, so the text has to be stored as raw bytes,
    // without validation or conversion.
    p.NickName = "\u73A9\u5BB6 \xFF\xFE not UTF-8";
    p.setUpTime = std::numeric_limits<std::int64_t>::max();
    p.isFirstLogin = false;
    p.isFirstLoading = false;
    // The sum is 0.30000000000000004 rather than 0.3, so storing it as rounded decimal text would
    // change its last bits.
    p.brainPower = 0.1 + 0.2;
    p.cash = -0.0;
    p.curLanguage = 12;
    p.day_end = -1;
    p.day_end_last = 86400;
    p.week_end = 604800;
    p.week_end_last = std::numeric_limits<std::int64_t>::min();
    p.musicVolum = std::numeric_limits<float>::denorm_min();
    p.soundVolum = std::bit_cast<float>(0x7FC01234u);  // a NaN with a payload
    p.UnlockHightestLevel = 1170;
    p.EnterHightestLevel = 1e300;
    p.PassHighestLevel = std::numeric_limits<double>::quiet_NaN();
    p.isVip = true;
    p.isAppReviewed = true;
    p.isVibrate = false;
    // Longer than 65535, so a string length kept in 16 bits would not be enough.
    p.ver = std::string(100000, 'v');
    p.version = "";
    p.IsFirstOpenSelectMode = false;
    p.ShowAdsTotalTimes = std::numeric_limits<double>::infinity();
    p.SuccessiveNoAdsStages = std::numeric_limits<double>::denorm_min();
    p.SuccessiveIntAdsTimes = -std::numeric_limits<double>::max();
    p.NoAdsTipsOpend = true;
    p.CoinsNum = -5;

    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, p));
    const std::optional<PlayerData> loaded = Tool::UniversalLoadDataByBF<PlayerData>(path);
    ASSERT_TRUE(loaded);
    ExpectSameBits(*loaded, p);
    // Guards the zero byte in the middle: a reader that stopped there would return 3 characters.
    EXPECT_EQ(loaded->Password.size(), 10u);
    EXPECT_EQ(loaded->UnlockHightestLevel, 1170);
    EXPECT_EQ(loaded->CoinsNum, -5);
}

// The file holds all 32 fields of the record, each under its name with its own type, in the
// record's order; a field left out of the file would silently fall back to its default on load.
TEST_F(RecordFileTest, TheFileHoldsEveryFieldOfTheRecordInOrder) {
    // Each pair is a field name and its type letter: i and l for 32-bit and 64-bit integers, f and
    // d for float and double, b for bool, s for string. Adding, renaming, retyping or moving a
    // field of the record means changing this table too.
    const std::pair<const char*, const char*> expected[] = {
        {"UserId", "i"},
        {"adid", "s"},
        {"isOrganic", "b"},
        {"UserName", "s"},
        {"Password", "s"},
        {"NickName", "s"},
        {"setUpTime", "l"},
        {"isFirstLogin", "b"},
        {"isFirstLoading", "b"},
        {"brainPower", "d"},
        {"cash", "d"},
        {"curLanguage", "i"},
        {"day_end", "l"},
        {"day_end_last", "l"},
        {"week_end", "l"},
        {"week_end_last", "l"},
        {"musicVolum", "f"},
        {"soundVolum", "f"},
        {"UnlockHightestLevel", "d"},
        {"EnterHightestLevel", "d"},
        {"PassHighestLevel", "d"},
        {"isVip", "b"},
        {"isAppReviewed", "b"},
        {"isVibrate", "b"},
        {"ver", "s"},
        {"version", "s"},
        {"IsFirstOpenSelectMode", "b"},
        {"ShowAdsTotalTimes", "d"},
        {"SuccessiveNoAdsStages", "d"},
        {"SuccessiveIntAdsTimes", "d"},
        {"NoAdsTipsOpend", "b"},
        {"CoinsNum", "i"},
    };
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    const std::string bytes = ReadBytes(path);
    // Tag and version byte, the type signature, the record, then a 4-byte checksum.
    const std::size_t head = engine::BinaryFormatter::kMagic.size() + 1;
    // The sizes are unsigned, so without this check a file that is too short would make the length
    // computed below wrap round to a huge number.
    ASSERT_GT(bytes.size(), head + 4);
    std::string error;
    // The reader gets a view into bytes, not a copy, so bytes must outlive it. The view skips the
    // head and ends 4 bytes before the end of the file, which keeps the checksum from being read
    // as part of the record.
    engine::binary_detail::ByteReader reader(std::string_view(bytes).substr(head, bytes.size() - head - 4),
                                             error);
    std::string_view signature;
    // The signature has to be consumed first, as the record's fields start right behind it.
    ASSERT_TRUE(reader.ReadString(signature)) << error;
    EXPECT_EQ(signature, "RPlayerData;");
    std::vector<engine::binary_detail::FieldRef> fields;
    ASSERT_TRUE(engine::binary_detail::ReadRecordFields(reader, 0, fields)) << error;
    // Asserted before the loop, which indexes expected by the number of fields found; extra fields
    // would otherwise read past the end of the table.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, expected[i].first) << "field " << i + 1;
        EXPECT_EQ(fields[i].signature, expected[i].second) << expected[i].first;
    }
}

// The record stores curLanguage as a plain integer, so renumbering the enumerators would change
// the meaning of files already saved. A stored 12, for example, has to stay FR.
TEST(LanguageTest, ValuesAreTheSavedNumbers) {
    const std::pair<Language, std::int32_t> cases[] = {
        {Language::CN, 0},  {Language::EN, 1},  {Language::TW, 2},  {Language::VN, 3}, {Language::RU, 4},
        {Language::ES, 5},  {Language::KR, 6},  {Language::ID, 7},  {Language::DE, 8}, {Language::TH, 9},
        {Language::JP, 10}, {Language::PT, 11}, {Language::FR, 12},
    };
    for (auto [language, value] : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(language), value);
    }
    EXPECT_EQ(PlayerData{}.curLanguage, static_cast<std::int32_t>(Language::EN));
}

TEST_F(RecordFileTest, ASaveReplacesTheWholeFile) {
    PlayerData big;
    // Makes the first file thousands of bytes longer than the second. A save that wrote over the
    // old bytes without shortening the file would leave a tail behind, and the size comparison
    // below would fail.
    big.ver = std::string(5000, 'x');
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, big));
    PlayerData small;
    small.CoinsNum = 3;
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, small));
    EXPECT_EQ(ReadBytes(path).size(), engine::BinaryFormatter::Serialize(small).size());
    EXPECT_EQ(Tool::UniversalLoadDataByBF<PlayerData>(path)->CoinsNum, 3);
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// No file simply means nothing has been saved yet, so the result is empty and no error is logged.
// A file that exists but cannot be used logs one error instead.
TEST_F(RecordFileTest, AMissingFileGivesNothingQuietly) {
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(RecordFileTest, DamagedOrForeignFilesGiveNothingAndStayAsTheyAre) {
    const std::string good = engine::BinaryFormatter::Serialize(PlayerData{});
    std::string flipped = good;
    // The length stays the same, so the content itself has to be checked for this case to be
    // refused.
    flipped[flipped.size() / 2] ^= 0x01;
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(512, '\0');
    for (char& c : noise) {
        c = static_cast<char>(rng());
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The list of levels is a well-formed file of another type, so it has to be refused for its
    // type and not for damage. The two cases that are one byte off show that the length must fit
    // exactly in both directions.
    const Case cases[] = {
        {"zero length", ""},
        {"random bytes", noise},
        {"one flipped bit", flipped},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"one byte too many", good + "x"},
        {"a list of levels", engine::BinaryFormatter::Serialize(std::vector<double>{1, 2, 3})},
        {"text", "UserId=1\nCoinsNum=5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ".damaged" copy of the previous case is still there, so each load from the second
        // case on also has to replace an older copy.
        WriteBytes(path, c.bytes);
        log.Clear();
        // The load copies the bytes aside and leaves the original where it was, which is why both
        // paths are compared below.
        EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_EQ(ReadBytes(path), c.bytes);               // left for the next save to replace
        EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes);  // and kept aside, so nothing is lost
    }
    // The next save replaces the damaged file.
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    EXPECT_TRUE(Tool::UniversalLoadDataByBF<PlayerData>(path));
}

TEST_F(RecordFileTest, EveryTruncationOfARecordIsRefused) {
    PlayerData p;
    p.NickName = "someone";
    const std::string good = engine::BinaryFormatter::Serialize(p);
    // Runs from the empty file up to one byte short of the whole, so cuts fall inside the head,
    // the names, the values and the checksum. The full length is left out because it is valid.
    for (std::size_t n = 0; n < good.size(); ++n) {
        WriteBytes(path, good.substr(0, n));
        ASSERT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path)) << "length " << n;
    }
}

// Whatever stands in the file's place and cannot be read is an error at load (a FIFO must not
// block start-up), and the next save first moves it aside, so nothing is replaced unseen.
TEST_F(RecordFileTest, WhatCannotBeReadIsMovedAsideBeforeTheNextSave) {
    namespace fs = std::filesystem;
    // make puts the obstacle at path, which must be free at that moment. asideType is the kind of
    // entry expected under the ".damaged" name after the save.
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::file_type asideType;
    };
    // A dangling link counts as an error and not as a missing file, because the link itself
    // exists. /proc/self/mem can be opened, but reading from its start fails, which gives an error
    // after a successful open. The assertion inside the FIFO case leaves only its lambda, not the
    // test.
    const Case cases[] = {
        {"a folder",
         [&] {
             fs::create_directory(path);
             WriteBytes(path + "/inside", "kept");
         },
         fs::file_type::directory},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link loop", [&] { fs::create_symlink(path, path); }, fs::file_type::symlink},
        {"a dangling link", [&] { fs::create_symlink(dir.File("gone"), path); }, fs::file_type::symlink},
        {"a read error", [&] { fs::create_symlink("/proc/self/mem", path); }, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        log.Clear();
        EXPECT_FALSE(Tool::UniversalLoadDataByBF<PlayerData>(path));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);

        PlayerData record;
        record.CoinsNum = 7;
        ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, record));
        EXPECT_EQ(Tool::UniversalLoadDataByBF<PlayerData>(path)->CoinsNum, 7);
        // symlink_status looks at the entry itself. Following the link would report on its target
        // and could not show that the link was what got moved.
        EXPECT_EQ(fs::symlink_status(path + ".damaged").type(), c.asideType);
        if (c.asideType == fs::file_type::directory) {
            EXPECT_EQ(ReadBytes(path + ".damaged/inside"), "kept");
        }
        // Clears both names so that the next case can create its obstacle. The folder case needs
        // remove_all because the folder moved aside still has a file in it.
        fs::remove_all(path + ".damaged");
        fs::remove(path);
    }
}

TEST_F(RecordFileTest, ASaveThatCannotMoveTheUnreadableFileAsideLeavesItAlone) {
    std::filesystem::create_directory(path);
    WriteBytes(path + "/inside", "kept");
    // The file inside matters: a rename can replace an empty folder but fails on one with content.
    std::filesystem::create_directory(path + ".damaged");  // a folder with something in it is in the way
    WriteBytes(path + ".damaged/older", "older");
    log.Clear();
    // When the move fails, the save has to give up as well, returning false with one error and
    // leaving both folders as they were.
    EXPECT_FALSE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
    EXPECT_EQ(ReadBytes(path + ".damaged/older"), "older");
}

// Saves killed half-way leave their temporaries; the next save of the same file clears them,
// and only them.
TEST_F(RecordFileTest, ASaveRemovesTheTemporariesOfEarlierUnfinishedSaves) {
    // A temporary is recognised by the target's name, ".tmp-" and exactly six characters. The
    // names in the second list each miss that pattern in one way: another target, seven
    // characters, three characters, or a different suffix.
    const std::vector<std::string> stale = {"PlayerData.txt.tmp-a1B2c3", "PlayerData.txt.tmp-ZZZZZZ"};
    const std::vector<std::string> others = {"TipsLevel.txt.tmp-a1B2c3", "PlayerData.txt.tmp-toolong",
                                             "PlayerData.txt.tmp-abc", "PlayerData.txt.damaged"};
    for (const std::string& name : stale) {
        WriteBytes(dir.File(name), "half a record");
    }
    for (const std::string& name : others) {
        WriteBytes(dir.File(name), "someone else's");
    }
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, PlayerData{}));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = others;
    expected.push_back("PlayerData.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A save does not create the parent folder. It returns false, logs one error and leaves nothing at
// the path.
TEST_F(RecordFileTest, ASaveIntoAMissingFolderFailsAndIsLogged) {
    const std::string nowhere = dir.File("missing/PlayerData.txt");
    EXPECT_FALSE(Tool::UniversalSaveDataByBF(nowhere, PlayerData{}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(RecordFileTest, TheHintedLevelListRoundTripsAndRefusesARecord) {
    const std::string tips = dir.File("TipsLevel.txt");
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(tips, std::vector<double>{3, 17, 1170.5}));
    EXPECT_EQ(Tool::UniversalLoadDataByBF<std::vector<double>>(tips), (std::vector<double>{3, 17, 1170.5}));
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(tips, std::vector<double>{}));
    // An empty list is a real value here: the optional must hold an empty vector, and an empty
    // optional would not compare equal to it.
    EXPECT_EQ(Tool::UniversalLoadDataByBF<std::vector<double>>(tips), std::vector<double>{});

    ASSERT_TRUE(Tool::UniversalSaveDataByBF(tips, PlayerData{}));
    log.Clear();
    // The file is intact but holds a record, so asking for a list has to fail with an error
    // instead of giving an empty list.
    EXPECT_FALSE(Tool::UniversalLoadDataByBF<std::vector<double>>(tips));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

// A writer killed at any moment leaves either the old or the new record, never neither.
TEST_F(RecordFileTest, AKilledSaveLeavesTheOldOrTheNewRecord) {
    // The two records differ in both CoinsNum and the letter filling ver, so a file mixed from
    // both would show as a number that does not fit its text.
    PlayerData oldRecord;
    oldRecord.CoinsNum = 111;
    oldRecord.ver = std::string(200000, 'o');  // large, so the writer is often caught mid-way
    PlayerData newRecord;
    newRecord.CoinsNum = 222;
    newRecord.ver = std::string(200000, 'n');
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, oldRecord));

    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child never leaves its loop and ends only by the signal, so it runs neither the rest
        // of the test nor the fixture's destructors.
        if (child == 0) {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);  // the writer's log lines would flood the test output
            for (int i = 0;; ++i) {
                // Alternating the records makes either one a possible survivor, and makes the
                // saves replace a file with different content.
                Tool::UniversalSaveDataByBF(path, i % 2 == 0 ? newRecord : oldRecord);
            }
        }
        // The delay grows from 1 ms in round 0 to 14.3 ms in round 19 (1000 + 19 * 700
        // microseconds), so the kill lands at different points of a save.
        usleep(static_cast<useconds_t>(1000 + round * 700));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; otherwise it could still be writing during the
        // load below, and it would stay behind as a zombie.
        waitpid(child, &status, 0);
        const std::optional<PlayerData> loaded = Tool::UniversalLoadDataByBF<PlayerData>(path);
        ASSERT_TRUE(loaded) << "round " << round;
        EXPECT_TRUE(loaded->CoinsNum == 111 || loaded->CoinsNum == 222);
        // The text has to belong to the number that was loaded: 111 goes with 'o' and 222 with
        // 'n', over the full length.
        EXPECT_EQ(loaded->ver, std::string(200000, loaded->CoinsNum == 111 ? 'o' : 'n'));
    }
    // A save after the crashes works and clears what the killed saves left behind.
    ASSERT_TRUE(Tool::UniversalSaveDataByBF(path, newRecord));
    EXPECT_EQ(Tool::UniversalLoadDataByBF<PlayerData>(path)->CoinsNum, 222);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(DataManagerTest, ANewRecordHasVersionF0AndSessionDefaults) {
    DataManager& dm = DataManager::Instance();
    EXPECT_EQ(&dm, &DataManager::Instance());
    dm.playerData = PlayerData{};
    EXPECT_EQ(dm.GetVer(), "F-0");
    dm.playerData.ver = "12";
    EXPECT_EQ(dm.GetVer(), "F-12");
    // The instance is shared by the whole process, so the record is put back to its defaults to
    // keep version "12" out of later tests.
    dm.playerData = PlayerData{};
    EXPECT_EQ(dm.DaysTotalSecond, 86400);
    // 7 * 86400 seconds; the monthly card below is 30 * 86400 = 2592000.
    EXPECT_EQ(dm.WeeksTotalSecond, 604800);
    EXPECT_EQ(dm.MonthlyCardTotalSecond, 2592000);
    EXPECT_TRUE(dm.isOrganic);
    EXPECT_EQ(dm.ver, "0");
}

TEST(SerializableListTest, SharesTheGivenListAndTravelsAsJson) {
    auto levels = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    SerializableList<int> wrapper(levels);
    // Compares the shared pointers, not the contents, so an equal copy of the list would fail
    // here.
    EXPECT_EQ(wrapper.ToList(), levels);
    levels->push_back(3);
    EXPECT_EQ(*wrapper.ToList(), (std::vector<int>{1, 2, 3}));

    const nlohmann::json j = wrapper;
    EXPECT_EQ(j.dump(), R"({"target":[1,2,3]})");
    const auto back = j.get<SerializableList<int>>();
    EXPECT_EQ(*back.ToList(), (std::vector<int>{1, 2, 3}));
    // An object without "target" gives an empty list, not a null pointer, whereas a "target" of
    // the wrong type throws.
    EXPECT_TRUE(nlohmann::json::object().get<SerializableList<int>>().ToList()->empty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_THROW((nlohmann::json{{"target", "not a list"}}.get<SerializableList<int>>()),
                 nlohmann::json::exception);
    // Only an object is a wrapper: a bare array or number is not read as an empty list.
    for (const char* text : {"[1,2,3]", "7", "null", "\"target\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(nlohmann::json::parse(text).get<SerializableList<int>>(), nlohmann::json::exception);
    }
}

}  // namespace
