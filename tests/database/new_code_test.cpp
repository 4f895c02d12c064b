// New record codes on real files of an empty base: the search from the highest code of the
// range, the numeric and alphanumeric successors, exhausted ranges, the ranges read from each
// base's INI files, and the successors computed from a record buffer.
#include "database/new_code.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "core/site_model.h"
#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/site_run.h"

namespace {

using Lib_Data_BTrieve_2::DetermineNouveauCodePlage;
using Lib_Data_BTrieve_2::DetermineNouveauCodePlusA;
using Lib_Data_BTrieve_2::DetermineNouveauCodePlusUn;
using Lib_Data_BTrieve_2::New_Code;

// Both folders end in a backslash because the INI file names are appended to them directly.
const QString kConfig = QStringLiteral("C:\\Config\\");
const QString kLocal = QStringLiteral("C:\\Local\\");

// The call takes its arguments from the global Db fields and leaves its outcome in Db.DbStatus,
// which callers check themselves. Operation 2 inserts the record lying in the file's buffer, so
// that buffer must be filled first; operation 5 looks up an exactly equal key.
void DbCall(int16_t op, int16_t fileNo, const QString& key, int16_t base = 0) {
    Db.DbOp = op;
    Db.DbKey = key;
    Db.DbKeyNo = 0;
    Db.DbFileNo = fileNo;
    Lib_Data_BTrieve::BTRieve(base, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, 1,
                              QStringLiteral("Test:Store"));
}

// The buffer is chosen by file number alone, so storing into base 1 overwrites the same artist
// buffer that base 0 uses. A failed ASSERT only leaves this helper; the calling test runs on,
// marked as failed.
void StoreArtist(const QString& code, int16_t base = 0) {
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[20]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    DbCall(2, 20, code, base);
    ASSERT_EQ(Db.DbStatus, 0) << code.toStdString();
}

// Expects the full eight characters, nature first: "JIN00050" is nature "JIN" with number "00050".
void StoreTrack(const QString& code) {
    RecordImage image(TrackRecord::Layout, Db.DbRecordBuffer[22]);
    image.Clear();
    image.SetText(TrackRecord::Code, code);
    DbCall(2, 22, code);
    ASSERT_EQ(Db.DbStatus, 0) << code.toStdString();
}

// The key is a plain concatenation, so the type has to come at its full five characters: "CATEG"
// and "JIN01" give "CATEGJIN01".
void StoreCodeEntry(const QString& type, const QString& code) {
    RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[21]);
    image.Clear();
    image.SetText(CodeRecord::TableType, type);
    image.SetText(CodeRecord::Code, code);
    DbCall(2, 21, type + code);
    ASSERT_EQ(Db.DbStatus, 0) << (type + code).toStdString();
}

// A one-station empty base with the artist, code-table and track files open, and the base's
// configuration and local folders set.
class NewCodeBase {
public:
    // A constructor cannot use ASSERT, which returns from the function, so a base that failed to
    // build is reported here and the test carries on. Only base 0 gets its folders; a test with a
    // second base sets those itself.
    NewCodeBase() {
        EXPECT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        Site.Bases[0].ConfigFolder = kConfig;
        Settings.ZoneLocalFolder[0] = kLocal;
        base.Open({20, 21, 22});
    }
    // [Mus_Numerotation] key=value in the base's "QZ_PRG.ini".
    void SetRange(const QString& key, const QString& value) {
        // The value joins the lowest and highest code without a separator, five characters each:
        // "0000100003" runs from 00001 to 00003.
        WriteIni(base.site, kConfig + QStringLiteral("QZ_PRG.ini"),
                 QStringLiteral("[Mus_Numerotation]\n") + key + u'=' + value + u'\n');
    }

    EmptyBaseSite base{1};
};

// An empty expected code means that the range has no code left to give.
struct ArtistCase {
    const char* name;
    const char* range;  // [Mus_Numerotation] Art, or null for the default range
    QStringList stored;
    const char* expected;
};

TEST(NewCode, ArtistCodeFollowsTheHighestCodeOfTheRange) {
    // A stored code counts only if it lies within the range and has the right form. With
    // "0000100ZZZ" the code 50000 is above 00ZZZ, so 00042 is the highest and 00043 follows. "9
    // " sorts after 00041 but is too short to count. Once 99999 is taken the search moves to
    // letters, where the first code handed out is AAAAB, not AAAAA.
    const std::vector<ArtistCase> cases = {
        {"empty file", nullptr, {}, "00001"},
        {"after the highest", nullptr, {"00041", "00042"}, "00043"},
        {"letters after the last number", nullptr, {"00041", "99999"}, "AAAAB"},
        {"a taken candidate is stepped past", nullptr, {"99999", "AAAAB"}, "AAAAC"},
        {"short stored codes are stepped over", nullptr, {"00041", "9    "}, "00042"},
        {"digit-led codes that are no numbers are passed", nullptr, {"00007", "0ABCD"}, "00008"},
        {"numbers beyond the range give way to the whole range",
         "0000100ZZZ",
         {"00042", "50000"},
         "00043"},
        {"configured range with room", "0000100003", {"00001"}, "00002"},
        {"configured range full", "0000100003", {"00001", "00002", "00003"}, ""},
        // The successor of the top of the alphabet would be "00000", below the range.
        {"top of the alphabet taken", "AAAAAZZZZZ", {"ZZZZZ"}, ""},
    };
    // Each case builds its own base, so codes stored for one case cannot raise the highest code of
    // the next.
    for (const ArtistCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewCodeBase base;
        if (c.range != nullptr) base.SetRange(QStringLiteral("Art"), QString::fromLatin1(c.range));
        for (const QString& code : c.stored) StoreArtist(code);

        // The bounds passed here do not cap the result: AAAAB is beyond 99999, and a range from
        // the INI file takes precedence over them.
        EXPECT_EQ(New_Code(0, 1, QString(), QStringLiteral("00001"), QStringLiteral("99999"), 20),
                  QString::fromLatin1(c.expected));
        // An exhausted range shows only in the empty result; no message box goes with it.
        EXPECT_TRUE(base.base.boxes.empty());
    }
}

TEST(NewCode, TrackCodeCountsBehindItsNature) {
    NewCodeBase base;
    // Each nature has its own sequence. Under "000" the highest code is 00000042, which gives
    // 00043, and JIN00050 gives 00051 although LIN00090 sorts behind it.
    for (const char* code : {"00000041", "00000042", "JIN00050", "LIN00090"}) StoreTrack(code);

    // The nature only limits the search: the result is the five characters behind it, without the
    // prefix.
    const QString music =
        New_Code(0, 1, QStringLiteral("000"), QStringLiteral("00001"), QStringLiteral("ZZZZZ"), 22);
    EXPECT_EQ(music, "00043");
    EXPECT_EQ(
        New_Code(0, 1, QStringLiteral("JIN"), QStringLiteral("00001"), QStringLiteral("ZZZZZ"), 22),
        "00051");

    // The caller stores the nature in front of the code.
    StoreTrack((QStringLiteral("000") + music).leftJustified(8));
    // An equal-key read succeeds only if prefix and number were stored together as one
    // eight-character key.
    DbCall(5, 22, QStringLiteral("00000043"));
    EXPECT_EQ(Db.DbStatus, 0);
    EXPECT_TRUE(base.base.boxes.empty());
}

TEST(NewCode, CategoryCodeCountsOnItsLastTwoCharacters) {
    NewCodeBase base;
    StoreCodeEntry(QStringLiteral("CATEG"), QStringLiteral("JIN01"));
    StoreCodeEntry(QStringLiteral("CATEG"), QStringLiteral("JIN02"));
    StoreCodeEntry(QStringLiteral("CATEG"), QStringLiteral("LIN05"));

    // The first three characters of the low bound stay fixed and only the last two count, so JIN02
    // leads to JIN03 and LIN05 plays no part.
    EXPECT_EQ(New_Code(0, 1, QStringLiteral("CATEG"), QStringLiteral("JIN01"),
                       QStringLiteral("JINZZ"), 21),
              "JIN03");
    // With no RUB entry stored, the low bound itself is the first code, even though the table
    // holds other categories.
    EXPECT_EQ(New_Code(0, 1, QStringLiteral("CATEG"), QStringLiteral("RUB01"),
                       QStringLiteral("RUBZZ"), 21),
              "RUB01");
}

TEST(NewCode, EachBaseNumbersFromItsOwnRanges) {
    NewCodeBase base;
    base.SetRange(QStringLiteral("Art"), QStringLiteral("AAAAAZZZZZ"));
    const QString otherData = QStringLiteral("C:\\BTRieve\\Data1\\");
    const QString otherConfig = QStringLiteral("C:\\Config1\\");
    ASSERT_TRUE(EmptyBase::Create(otherData, 1, false).Ok);
    // The data folder has to be set before the file is opened for base 1 below.
    Settings.ZoneDataFolder[1] = otherData;
    Site.Bases[1].ConfigFolder = otherConfig;
    WriteIni(base.base.site, otherConfig + QStringLiteral("QZ_PRG.ini"),
             QStringLiteral("[Mus_Numerotation]\nArt=BAAAAZZZZZ\n"));
    base.base.Open({20}, 1);
    ASSERT_TRUE(Db.DbFileOpen[1][1][20]);

    // Both bases are asked with identical bounds, so a difference in the results can only come
    // from their INI files and stored records.
    const auto artist = [](int16_t b) {
        return New_Code(b, 1, QString(), QStringLiteral("00001"), QStringLiteral("99999"), 20);
    };
    EXPECT_EQ(artist(0), "AAAAA");
    EXPECT_EQ(artist(1), "BAAAA");
    StoreArtist(QStringLiteral("BAAAA"), 1);
    EXPECT_EQ(artist(1), "BAAAB");
    // The record stored in base 1 must not move base 0, although both share one record buffer.
    EXPECT_EQ(artist(0), "AAAAA");
}

struct RangeCase {
    const char* name;
    const char* prg;  // QZ_PRG.ini of the configuration folder
    const char* loc;  // QZ_LOC.ini of the local folder
    const char* expected;
};

TEST(NewCode, RangeComesFromTheFileItsSwitchNames) {
    // The switch sits in QZ_PRG.ini under the same key as the range, and only the exact text ON
    // turns to QZ_LOC.ini. A short value is filled on the right: "1" becomes "1000000000", not
    // "0000000001".
    const RangeCase cases[] = {
        {"no files: the default", "", "", "00001ZZZZZ"},
        {"configuration file", "[Mus_Numerotation]\nArt=AAAAAZZZZZ", "", "AAAAAZZZZZ"},
        {"switch ON: local file",
         "[Mus_Numerotation_Local]\nArt=ON\n[Mus_Numerotation]\nArt=AAAAAZZZZZ",
         "[Mus_Numerotation]\nArt=BBBBBZZZZZ", "BBBBBZZZZZ"},
        {"switch On is not ON",
         "[Mus_Numerotation_Local]\nArt=On\n[Mus_Numerotation]\nArt=AAAAAZZZZZ",
         "[Mus_Numerotation]\nArt=BBBBBZZZZZ", "AAAAAZZZZZ"},
        {"switch ON, key missing locally", "[Mus_Numerotation_Local]\nArt=ON", "", "00001ZZZZZ"},
        {"short value filled with 0", "[Mus_Numerotation]\nArt=1", "", "1000000000"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh site per case keeps the INI files of one case away from the next; no database is
        // needed to read a range.
        TempSite site;
        Site.Bases[0].ConfigFolder = kConfig;
        Settings.ZoneLocalFolder[0] = kLocal;
        WriteIni(site, kConfig + QStringLiteral("QZ_PRG.ini"), QString::fromLatin1(c.prg));
        WriteIni(site, kLocal + QStringLiteral("QZ_LOC.ini"), QString::fromLatin1(c.loc));
        EXPECT_EQ(DetermineNouveauCodePlage(0, QStringLiteral("Mus_Numerotation"),
                                            QStringLiteral("Art"), QStringLiteral("00001ZZZZZ")),
                  QString::fromLatin1(c.expected));
    }
}

TEST(NewCode, AlphanumericSuccessor) {
    // Digits come before letters: 9 steps to A without a carry, while Z wraps to 0 and carries
    // left, so 0000Z becomes 00010. A blank turns into 0, and lower case stays lower case. A
    // hyphen is kept and stops the carry: A-Z becomes A-0. When the carry runs out of the first
    // character, as in ZZZZZ, the result is empty.
    const struct {
        const char* code;
        const char* lead;
        const char* expected;
    } cases[] = {
        {"AB C1", "", "AB0C2"}, {"00009", "", "0000A"}, {"0000Z", "", "00010"},
        {"AAAAA", "", "AAAAB"}, {"abcdy", "", "abcdz"}, {"Z9", "JIN", "JINZA"},
        {"", "JIN", "JIN"},     {"A-Z", "", "A-0"},     {"ZZZZZ", "", ""},
        {"zzzzz", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            DetermineNouveauCodePlusA(QString::fromLatin1(c.code), QString::fromLatin1(c.lead)),
            QString::fromLatin1(c.expected))
            << c.code;
    }
}

TEST(NewCode, NumericSuccessorOfTheRecordInTheBuffer) {
    // File number, prefix and low bound decide which characters are counted. Track 00000042 gives
    // eight digits without a prefix, but 00043 behind "000". In file 21 a low bound of JIN01 keeps
    // the letters, giving JIN08, whereas an empty one gives a number left-aligned in five
    // characters, "08   ". File 31 yields an empty code.
    const struct {
        int16_t fileNo;
        const char* code;  // the record's first characters
        const char* prefix;
        const char* low;
        const char* expected;
    } cases[] = {
        {1, "00000041", "", "", "00000042"},
        {2, "0000000009", "", "", "0000000010"},
        {20, "00041", "", "00001", "00042"},
        {22, "00000042", "", "", "00000043"},
        {22, "00000042", "000", "00001", "00043"},
        {26, "JIN00099", "JIN", "00001", "00100"},
        {21, "TYCLT07   ", "TYCLT", "", "08   "},
        {21, "VOIX 3    ", "VOIX ", "", "4    "},
        {21, "CATEGJIN07", "CATEG", "JIN01", "JIN08"},
        {21, "CATEG00007", "CATEG", "00001", "00008"},
        {21, "THEME00012", "THEME", "00001", "00013"},
        {31, "00000001000", "", "", ""},
    };
    for (const auto& c : cases) {
        // The code comes from the buffer alone, so no file is opened. Blanks up to 1000 bytes
        // stand in for the rest of the record.
        Db.DbRecordBuffer[c.fileNo] = QByteArray(c.code).leftJustified(1000, ' ');
        EXPECT_EQ(
            DetermineNouveauCodePlusUn(QString::fromLatin1(c.prefix), QString::fromLatin1(c.low),
                                       QStringLiteral("ZZZZZ"), c.fileNo),
            QString::fromLatin1(c.expected))
            << c.fileNo << " " << c.code;
    }
    // The buffers are global, so they are emptied to keep these oversized ones from reaching later
    // tests.
    Db.DbRecordBuffer = {};
}

}  // namespace
