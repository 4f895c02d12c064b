// Pointer records of a sound read from a real file 31: the first pointer of a type within its key
// range, a type the sound lacks, the end of the file, rounding, and the signed volume.
#include "database/pointer_records.h"

#include <gtest/gtest.h>

#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"

namespace {

// Values are kept as the text the record holds, which allows unpadded and fractional numbers such
// as "350" and "12.6". The sign is two characters, "--" for a negative value.
struct Pointer {
    const char* sound;
    const char* type;
    const char* number;
    const char* first;
    const char* second;
    const char* sign;
};

// "ZZZ00009" sorts last in the file.
constexpr Pointer kPointers[] = {
    {"SND00001", "4", "07", "0000000700", "0000000800", "  "},
    {"SND00001", "4", "03", "0000000100", "0000000200", "  "},
    {"SND00001", "8", "00", "350", "0", "--"},
    {"SND00002", "0", "00", "12.6", "0000000003", "  "},
    {"SND00002", "5", "01", "0000000005", "0000000006", "  "},
    {"SND00002", "8", "00", "350", "0", "  "},
    {"ZZZ00009", "1", "00", "0000000010", "0000000020", "  "},
};

class PointerRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({31});
        // A failed ASSERT in SetUp keeps the test body from running on a file that is not open.
        ASSERT_TRUE(Db.DbFileOpen[0][1][31]);
        for (const Pointer& p : kPointers) {
            RecordImage image(CuePointRecord::Layout, Db.DbRecordBuffer[31]);
            image.Clear();
            image.SetText(CuePointRecord::TrackCode, QString::fromLatin1(p.sound));
            image.SetText(CuePointRecord::PointerKind, QString::fromLatin1(p.type));
            image.SetText(CuePointRecord::PointerNumber, QString::fromLatin1(p.number));
            image.SetText(CuePointRecord::FirstValue, QString::fromLatin1(p.first));
            image.SetText(CuePointRecord::SecondValue, QString::fromLatin1(p.second));
            image.SetText(CuePointRecord::At31, QString::fromLatin1(p.sign));
            Db.DbOp = 2;
            // The sound is read back from the image, so it enters the key at its stored width;
            // type and number follow, as in "SND00001403". Pointer 07 is inserted before 03, so
            // only the key order can make 03 the first.
            Db.DbKey = image.Text(CuePointRecord::TrackCode) + p.type + p.number;
            Db.DbKeyNo = 0;
            Db.DbFileNo = 31;
            Lib_Data_BTrieve::BTRieve(0, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, 1,
                                      QStringLiteral("Test:Store"));
            ASSERT_EQ(Db.DbStatus, 0);
        }
    }

    EmptyBaseSite base{1};
};

TEST_F(PointerRecordsTest, FirstPointerOfTheTypeWithinItsKeyRange) {
    // Operation 09 reads the first record whose key is equal or greater, starting at number 00 of
    // the type. SND00001400 lands on SND00001403 and yields 100 and 200. SND00001500 lands on the
    // type 8 record, which must be rejected, so both values are 0. ZZZ00009200 runs past the last
    // record and gives status 9. The text 12.6 is rounded to 13.
    const struct {
        const char* sound;
        int16_t type;
        int32_t first;
        int32_t second;
        const char* history;  // the newest call-history line
    } cases[] = {
        {"SND00001", 4, 100, 200,
         "S:00000 File:31 Station:1 OP:09 K:00 [SND00001400] [Lib_Public:ChargerPointeur]"},
        // The record found belongs to a later type or sound.
        {"SND00002", 4, 0, 0,
         "S:00000 File:31 Station:1 OP:09 K:00 [SND00002400] [Lib_Public:ChargerPointeur]"},
        {"SND00001", 5, 0, 0,
         "S:00000 File:31 Station:1 OP:09 K:00 [SND00001500] [Lib_Public:ChargerPointeur]"},
        {"ZZZ00009", 2, 0, 0,
         "S:00009 File:31 Station:1 OP:09 K:00 [ZZZ00009200] [Lib_Public:ChargerPointeur]"},
        {"SND00002", 0, 13, 3,
         "S:00000 File:31 Station:1 OP:09 K:00 [SND00002000] [Lib_Public:ChargerPointeur]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " type " + std::to_string(c.type));
        // Starting from -1 shows that a missing pointer really sets both values to 0 and does not
        // leave them untouched.
        int32_t first = -1;
        int32_t second = -1;
        Lib_Public::ChargerPointeur(0, 1, QString::fromLatin1(c.sound), c.type, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(Db.DbCallHistory[0][0], QString::fromLatin1(c.history));
    }
    // Neither a missing type nor the end of the file may raise a message box.
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(PointerRecordsTest, VolumeIsTheTypeEightPointerInHundredthsWithItsSign) {
    // The first value is divided by 100 and negated by "--": 350 gives -3.5 for SND00001 and 3.5
    // for SND00002, whose sign is blank. ZZZ00009 has no type 8 pointer, so its volume is 0.
    const struct {
        const char* sound;
        float volume;
    } cases[] = {{"SND00001", -3.5f}, {"SND00002", 3.5f}, {"ZZZ00009", 0.0f}};
    for (const auto& c : cases) {
        // A start value that no case expects proves that the call writes the volume, the 0 of a
        // missing pointer included.
        float volume = 99.0f;
        Lib_Public::ChargerPointeurVolume(0, 1, QString::fromLatin1(c.sound), volume);
        EXPECT_FLOAT_EQ(volume, c.volume) << c.sound;
        // The history line ends with the name of the calling routine, so the volume read can be
        // told from a plain pointer read.
        EXPECT_TRUE(
            Db.DbCallHistory[0][0].endsWith(QStringLiteral("[Lib_Public:ChargerPointeurVolume]")));
    }
    EXPECT_TRUE(base.boxes.empty());
}

}  // namespace
