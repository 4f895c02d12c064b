// Sound folders and sound format: the series of a prefix, the folder index a sound gets, its
// folder (created once per run and zone) and each zone's extension and frequency from its own
// "QZ_PCX.ini", read once per run.
#include "core/sound_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"
#include "system/folders.h"

namespace {

using namespace Lib_Public;

// The series numbers serve as the second subscript of
// Settings.ZoneSoundFolder[zone][series][number]. They must agree with what SerieDeRepertoire
// gives for "JIN", "RUB" and "PUB".
constexpr int16_t kJin = 1;
constexpr int16_t kRub = 3;
constexpr int16_t kPub = 6;

// The sound format file of a zone whose local folder is "C:\Local<zone>\".
void WriteSoundFormat(const TempSite& site, int16_t zone, const QByteArray& lines) {
    // The local folder has to be set before the path is built from it, and its text ends with a
    // backslash because the file name is simply appended. Calling this again for the same zone
    // replaces the file's lines, which the read-once test relies on.
    Settings.ZoneLocalFolder[zone] = QStringLiteral("C:\\Local%1\\").arg(zone);
    WriteBytes(site.Native(Settings.ZoneLocalFolder[zone] + QStringLiteral("QZ_PCX.ini")),
               "[Format_Son]\r\n" + lines);
}

// Looks at the disk directly. Asking through the program's own folder checks could give a
// remembered answer instead of the present state.
bool FolderExists(const TempSite& site, const QString& windowsFolder) {
    return QFileInfo(site.Native(windowsFolder)).isDir();
}

// The colon after the label closes it, so a longer label that merely begins with the same text is
// not counted.
QStringList ReportsOf(const TempSite& site, const QString& label) {
    return site.LogLinesWith(QStringLiteral("Source:") + label + u':');
}

TEST(SoundFolders, SeriesOfAPrefixIsMatchedExactlyWithCase) {
    struct Case {
        const char* code;
        int16_t series;
    };
    // Series 0 has two meanings: it is the series of "EXT" and also the answer for a prefix that
    // is not known. Lower case, an extra character and a shifted prefix all end there, as does an
    // empty text.
    const Case cases[] = {{"EXT", 0}, {"JIN", 1}, {"LIN", 2},  {"RUB", 3}, {"INF", 4},
                          {"PRE", 5}, {"PUB", 6}, {"TMP", 7},  {"NUM", 8}, {"jin", 0},
                          {"XYZ", 0}, {"", 0},    {"JIN0", 0}, {" JI", 0}};
    TempSite site;
    for (const Case& c : cases) {
        EXPECT_EQ(SerieDeRepertoire(QString::fromLatin1(c.code)), c.series) << c.code;
    }
}

// Zone 0: JIN has folders 0 to 2, PUB folders 0 and 1, RUB none; zone 1: JIN has folder 0 only;
// zone 2: JIN has folders 0, 1 and (after a gap) 3.
class CheckDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n < 3; ++n)
            Settings.ZoneSoundFolder[0][kJin][n] = QStringLiteral("C:\\J%1\\").arg(n);
        for (int n = 0; n < 2; ++n)
            Settings.ZoneSoundFolder[0][kPub][n] = QStringLiteral("C:\\P%1\\").arg(n);
        Settings.ZoneSoundFolder[1][kJin][0] = QStringLiteral("C:\\Z1\\");
        Settings.ZoneSoundFolder[2][kJin][0] = QStringLiteral("C:\\G0\\");
        Settings.ZoneSoundFolder[2][kJin][1] = QStringLiteral("C:\\G1\\");
        // Number 2 is left empty on purpose. Index 3 is then configured and usable, yet counting
        // the folders from 0 stops at two, which sets apart the two ways CheckDrive uses the
        // table.
        Settings.ZoneSoundFolder[2][kJin][3] = QStringLiteral("C:\\G3\\");
    }
    TempSite site_;
};

TEST_F(CheckDriveTest, GivesAUsableIndexOrSpreadsBySoundNumber) {
    struct Case {
        int16_t zone;
        int16_t series;
        const char* index;
        const char* code;
        const char* expected;
    };
    // A usable index wins; otherwise the number in the sound's code is spread over the folders
    // counted from 0. A blank index does not spread: JIN00124 would give 124 modulo 3 = 1, but "0"
    // is expected. For JIN-0005 the C++ remainder of -5 by 3 is -2, and the expected "1" is that
    // plus 3. A series without folders must give "0" before a remainder by zero is taken.
    const Case cases[] = {
        {0, kJin, "", "JIN00124", "0"},     // empty index, folder 0 configured
        {0, kJin, "   ", "JIN00124", "0"},  // blank counts as empty
        {0, kJin, "2", "JIN00124", "2"},    // configured index kept
        {0, kJin, "-", "JIN00124", "-"},    // "-" kept without looking at the table
        {0, kRub, "-", "RUB00005", "-"},    //   even for a series without folders
        {0, kJin, "7", "JIN00124", "1"},    // 124 modulo 3
        {0, kJin, "3", "JIN00125", "2"},    // 125 modulo 3
        {0, kPub, "a", "PUB00010", "0"},    // not a digit: 10 modulo 2
        {0, kPub, "5", "PUB00011", "1"},    // 11 modulo 2
        {0, kJin, "12", "JIN00124", "1"},   // two characters are no folder index
        {0, kJin, "9", "JIN", "0"},         // no number: 0
        {0, kJin, "9", "JIN-0005", "1"},    // a negative number still gives a folder
        {0, kRub, "4", "RUB00124", "0"},    // series without folders
        {0, kRub, "", "RUB00124", "0"},     //
        {1, kJin, "2", "JIN00124", "0"},    // each zone has its own folders
        {1, kJin, "0", "JIN00124", "0"},    //
        {2, kJin, "3", "JIN00124", "3"},    // configured index kept even past a gap
        {2, kJin, "2", "JIN00125", "1"},    // counting stops at the gap: 125 modulo 2
        {3, kJin, "1", "JIN00125", "0"},    // zone without any folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CheckDrive(c.zone, c.series, QString::fromLatin1(c.index), QString::fromLatin1(c.code)),
            QString::fromLatin1(c.expected))
            << "zone " << c.zone << " series " << c.series << " index '" << c.index << "' "
            << c.code;
    }
    // None of the rows counts as a fault, not even a series or a zone without folders. Reports are
    // kept for subscripts outside the table.
    EXPECT_TRUE(ReportsOf(site_, QStringLiteral("Lib_Public:CheckDrive")).isEmpty());
}

TEST_F(CheckDriveTest, ZoneOrSeriesOutsideTheTableIsReportedAndKeepsTheIndex) {
    EXPECT_EQ(CheckDrive(20, kJin, QStringLiteral("7"), QStringLiteral("JIN00124")), "7");
    EXPECT_EQ(CheckDrive(0, 9, QString(), QStringLiteral("JIN00124")), "0");
    EXPECT_EQ(CheckDrive(-1, kJin, QStringLiteral("-"), QStringLiteral("JIN00124")), "-");
    // Three calls but two reports: "-" is answered before the table is looked at, so zone -1 goes
    // unnoticed there. The other two keep their index, with the empty one becoming "0".
    EXPECT_EQ(ReportsOf(site_, QStringLiteral("Lib_Public:CheckDrive")).size(), 2);
}

class DossierSonTest : public ::testing::Test {
protected:
    TempSite site_;
};

TEST_F(DossierSonTest, MissingFolderIsCreatedOnceThenTrustedForTheRun) {
    const QString folder = QStringLiteral("C:\\Sons\\Jingles\\");
    Settings.ZoneSoundFolder[0][kJin][0] = folder;
    // Without this check the test could pass on a folder that was there from the start.
    ASSERT_FALSE(FolderExists(site_, folder));

    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), folder);
    EXPECT_TRUE(FolderExists(site_, folder));

    // Even with the folder checks' own memory gone, the folder is not looked at again.
    QDir(site_.Native(folder)).removeRecursively();
    // The general folder checks remember folders too. Clearing their memory leaves the list kept
    // for sound folders as the one thing that can explain why the folder is not made again.
    Program.FolderMemory = FolderMemoryRecord();
    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), folder);
    // The folder text came back although the folder is gone: a folder removed during the run is
    // not noticed by this call.
    EXPECT_FALSE(FolderExists(site_, folder));

    // Another zone keeps its own list of checked folders.
    Settings.ZoneSoundFolder[1][kJin][0] = folder;
    // The same folder text under zone 1 is not in that zone's list yet, so it is looked at and
    // made again.
    EXPECT_EQ(DetermineDossierSon(1, kJin, 0), folder);
    EXPECT_TRUE(FolderExists(site_, folder));

    // A new run checks it again.
    QDir(site_.Native(folder)).removeRecursively();
    // The reset must also empty the lists of checked sound folders, otherwise the last check below
    // would fail. The table entry is written again afterwards, so the call does not depend on what
    // the reset does to the settings.
    ResetProgramState();
    Settings.ZoneSoundFolder[0][kJin][0] = folder;
    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), folder);
    EXPECT_TRUE(FolderExists(site_, folder));
}

// A folder counts as checked when it begins an entry of the list, compared without case.
// "c:\sons\jin\" begins "C:\Sons\Jin\Sub\", so it needs no look of its own: making the deeper
// folder made its parents as well.
TEST_F(DossierSonTest, CheckedFoldersAreMatchedWithoutCaseAndCoverTheirParents) {
    Settings.ZoneSoundFolder[0][kJin][0] = QStringLiteral("C:\\Sons\\Jin\\Sub\\");
    Settings.ZoneSoundFolder[0][kJin][1] = QStringLiteral("c:\\sons\\jin\\");
    Settings.ZoneSoundFolder[0][kPub][0] = QStringLiteral("C:\\Sons\\Pub\\");
    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), Settings.ZoneSoundFolder[0][kJin][0]);

    // The whole tree goes, so a folder that exists afterwards was made by a later call. The next
    // call gives back the text as configured, in lower case, and makes nothing.
    QDir(site_.Native(QStringLiteral("C:\\Sons\\"))).removeRecursively();
    Program.FolderMemory = FolderMemoryRecord();
    EXPECT_EQ(DetermineDossierSon(0, kJin, 1), QStringLiteral("c:\\sons\\jin\\"));
    EXPECT_FALSE(FolderExists(site_, QStringLiteral("C:\\Sons\\Jin\\")));
    // A sibling is a folder of its own.
    EXPECT_EQ(DetermineDossierSon(0, kPub, 0), QStringLiteral("C:\\Sons\\Pub\\"));
    // "C:\Sons\Pub\" shares a parent with the checked folder but does not begin its path, so it is
    // looked at and created.
    EXPECT_TRUE(FolderExists(site_, QStringLiteral("C:\\Sons\\Pub\\")));
}

TEST_F(DossierSonTest, TrailingBackslashIsAdded) {
    // The entry is stored without its final backslash. Callers get it with one, so that a file
    // name can be appended directly.
    Settings.ZoneSoundFolder[2][kPub][3] = QStringLiteral("C:\\Sons\\Pub");
    EXPECT_EQ(DetermineDossierSon(2, kPub, 3), QStringLiteral("C:\\Sons\\Pub\\"));
    EXPECT_TRUE(FolderExists(site_, QStringLiteral("C:\\Sons\\Pub\\")));
}

TEST_F(DossierSonTest, EmptyEntryGivesEmptyAndCreatesNothing) {
    // The listing taken before the call is the measure, because the site's root may already hold
    // folders of its own.
    const QStringList before =
        QDir(site_.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(DetermineDossierSon(0, kJin, 4), QString());
    EXPECT_EQ(QDir(site_.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // An empty entry inside the table is an ordinary answer and not a fault, so the log must hold
    // no error line.
    EXPECT_TRUE(site_.LogLines().filter(QStringLiteral("Err")).isEmpty());
}

TEST_F(DossierSonTest, FolderThatCannotBeMadeIsLoggedOncePerRun) {
    // Drive Q: is not mapped: its folders cannot be made.
    Settings.ZoneSoundFolder[0][kJin][0] = QStringLiteral("Q:\\Sons\\");
    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), QStringLiteral("Q:\\Sons\\"));
    // With the general folder memory cleared, a second attempt would log the failure again. The
    // single line expected below shows that a folder that could not be made still enters the
    // zone's list and is not tried again in this run.
    Program.FolderMemory = FolderMemoryRecord();
    EXPECT_EQ(DetermineDossierSon(0, kJin, 0), QStringLiteral("Q:\\Sons\\"));
    // The folder text is returned even though the folder does not exist, so a caller cannot take
    // the result as proof that it is there.
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("Folder 'Q:\\Sons\\' not found")).size(), 1);
}

TEST_F(DossierSonTest, IndexesOutsideTheTablesAreReported) {
    struct Case {
        int16_t zone;
        int16_t series;
        int16_t number;
        const char* expected;
    };
    // Zones 9 and up have folders but no list of checked folders: the folder text comes back
    // unchecked.
    Settings.ZoneSoundFolder[9][kJin][0] = QStringLiteral("C:\\Z9\\");
    // Each of the first five rows has one subscript outside the table and gives an empty text. The
    // last row is inside the folder table but outside the lists of checked folders, so it gives
    // the text and a report.
    const Case cases[] = {
        {20, kJin, 0, ""}, {-1, kJin, 0, ""}, {0, 9, 0, ""},
        {0, kJin, 10, ""}, {0, kJin, -1, ""}, {9, kJin, 0, "C:\\Z9\\"},
    };
    for (const Case& c : cases) {
        // The log grows over the loop, so each row is measured by the difference: exactly one more
        // report for each call.
        const qsizetype reportsBefore =
            ReportsOf(site_, QStringLiteral("Lib_Public:DetermineDossierSon")).size();
        EXPECT_EQ(DetermineDossierSon(c.zone, c.series, c.number), QString::fromLatin1(c.expected))
            << c.zone << " " << c.series << " " << c.number;
        EXPECT_EQ(ReportsOf(site_, QStringLiteral("Lib_Public:DetermineDossierSon")).size(),
                  reportsBefore + 1);
    }
    // Returned unchecked also means not created.
    EXPECT_FALSE(FolderExists(site_, QStringLiteral("C:\\Z9\\")));
}

class SoundFormatTest : public ::testing::Test {
protected:
    TempSite site_;
};

TEST_F(SoundFormatTest, EachZoneReadsItsOwnFormatFile) {
    struct Case {
        int16_t zone;
        const char* lines;  // nullptr: no format file
        const char* extension;
        int32_t frequency;
    };
    // Format 1 gives ".mp3"; 2, 3 and 4 give ".wav"; 0 takes ".s44" or ".s48" from the frequency.
    // A frequency setting of 1 means 44100, and anything else here means 48000, even the text
    // "44100" in zone 5. "mp3" starts with no number and so reads as format 0. A missing file
    // behaves like format 0 at 48000.
    const Case cases[] = {
        {0, "Format_Son_In=1\r\n", ".mp3", 48000},
        {1, "Format_Son_In=0\r\nFormat_Son_In_Freq=1\r\n", ".s44", 44100},
        {2, "Format_Son_In=0\r\nFormat_Son_In_Freq=0\r\n", ".s48", 48000},
        {3, "Format_Son_In=3\r\nFormat_Son_In_Freq=1\r\n", ".wav", 44100},
        {4, "Format_Son_In=2 (wav)\r\n", ".wav", 48000},  // the number the text starts with
        {5, "Format_Son_In=mp3\r\nFormat_Son_In_Freq=44100\r\n", ".s48", 48000},
        {6, nullptr, ".s48", 48000},
        {7, "Format_Son_In=4\r\n", ".wav", 48000},
    };
    // All files are written before the first read, so a value taken from another zone's file shows
    // up as a wrong row.
    for (const Case& c : cases) {
        if (c.lines != nullptr) WriteSoundFormat(site_, c.zone, c.lines);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultExtension(c.zone, QStringLiteral("JIN00001"), QString()),
                  QString::fromLatin1(c.extension))
            << "zone " << c.zone;
        EXPECT_EQ(DefaultFrequency(c.zone), c.frequency) << "zone " << c.zone;
    }
}

TEST_F(SoundFormatTest, FrequencyOfOneZoneIsNotUsedForAnother) {
    WriteSoundFormat(site_, 0, "Format_Son_In=0\r\nFormat_Son_In_Freq=1\r\n");
    WriteSoundFormat(site_, 1, "Format_Son_In=0\r\nFormat_Son_In_Freq=0\r\n");
    // Zone 1 is asked first and then zone 0. With one remembered frequency for all zones, zone 0
    // would get zone 1's 48000 and end up as ".s48".
    EXPECT_EQ(DefaultExtension(1, QString(), QString()), ".s48");
    EXPECT_EQ(DefaultExtension(0, QString(), QString()), ".s44");
    EXPECT_EQ(DefaultFrequency(1), 48000);
    EXPECT_EQ(DefaultFrequency(0), 44100);
}

TEST_F(SoundFormatTest, FormatFileIsReadOncePerRunAndZone) {
    WriteSoundFormat(site_, 0, "Format_Son_In=0\r\nFormat_Son_In_Freq=1\r\n");
    WriteSoundFormat(site_, 1, "Format_Son_In=0\r\n");
    // Zone 0 is asked for its extension and zone 1 for its frequency alone, so the two zones have
    // different values remembered when the files change.
    EXPECT_EQ(DefaultExtension(0, QString(), QString()), ".s44");
    EXPECT_EQ(DefaultFrequency(1), 48000);

    WriteSoundFormat(site_, 0, "Format_Son_In=1\r\nFormat_Son_In_Freq=0\r\n");
    WriteSoundFormat(site_, 1, "Format_Son_In=0\r\nFormat_Son_In_Freq=1\r\n");
    EXPECT_EQ(DefaultExtension(0, QString(), QString()), ".s44");
    // The frequency of zone 0 had not been asked for before the file changed, yet the old 44100
    // comes back: finding the extension for format 0 had already read and kept it.
    EXPECT_EQ(DefaultFrequency(0), 44100);
    // Zone 1's frequency was read before its extension: the extension uses it.
    EXPECT_EQ(DefaultExtension(1, QString(), QString()), ".s48");

    // Forgetting the remembered values makes the next calls read the second set of files: format 1
    // for zone 0, and format 0 with setting 1, hence ".s44", for zone 1.
    ResetSoundFolderState();
    EXPECT_EQ(DefaultExtension(0, QString(), QString()), ".mp3");
    EXPECT_EQ(DefaultFrequency(0), 48000);
    EXPECT_EQ(DefaultExtension(1, QString(), QString()), ".s44");
}

TEST_F(SoundFormatTest, ZoneWithoutLocalFolderGetsTheDefaults) {
    // A format file in the current folder belongs to no zone.
    const QString previous = QDir::currentPath();
    // A zone without a local folder would leave the bare file name, which the system looks up in
    // the current folder. Moving there makes such a lookup succeed and give ".mp3", so the mistake
    // would be seen.
    ASSERT_TRUE(QDir::setCurrent(site_.Root()));
    WriteBytes(QStringLiteral("QZ_PCX.ini"),
               "[Format_Son]\r\nFormat_Son_In=1\r\nFormat_Son_In_Freq=1\r\n");
    EXPECT_EQ(DefaultExtension(2, QString(), QString()), ".s48");
    EXPECT_EQ(DefaultFrequency(2), 48000);
    // The current folder belongs to the whole process. It must not stay inside the temporary site,
    // which the tests that follow do not share.
    QDir::setCurrent(previous);
}

TEST_F(SoundFormatTest, ZoneOutsideTheCachesIsReported) {
    // Zone 8 gets a valid format file, so the empty extension and the frequency 0 come from the
    // limit of the remembered zones and not from a missing file.
    WriteSoundFormat(site_, 8, "Format_Son_In=1\r\n");
    EXPECT_EQ(DefaultExtension(8, QString(), QString()), QString());
    EXPECT_EQ(DefaultExtension(-1, QString(), QString()), QString());
    EXPECT_EQ(DefaultFrequency(8), 0);
    EXPECT_EQ(ReportsOf(site_, QStringLiteral("Lib_Public:DefaultExtension")).size(), 2);
    EXPECT_EQ(ReportsOf(site_, QStringLiteral("Lib_Public:DefaultFrequency")).size(), 1);
}

TEST(SoundFolders, EntryTraces) {
    struct Case {
        const char* label;
        std::function<void()> call;
        Traces expected;
    };
    // DetermineDossierSon is expected to leave both traces, the other four just one. The calls use
    // zone 0 without any setup, as what they return does not matter here.
    const Case cases[] = {
        {"Lib_Public:SerieDeRepertoire",
         [] { SerieDeRepertoire(QStringLiteral("JIN")); },
         {false, true}},
        {"Lib_Public:CheckDrive", [] { CheckDrive(0, kJin, QString(), QString()); }, {false, true}},
        {"Lib_Public:DetermineDossierSon", [] { DetermineDossierSon(0, kJin, 0); }, {true, true}},
        {"Lib_Public:DefaultExtension",
         [] { DefaultExtension(0, QString(), QString()); },
         {false, true}},
        {"Lib_Public:DefaultFrequency", [] { DefaultFrequency(0); }, {false, true}},
    };
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_EQ(traces.log, c.expected.log) << c.label;
        EXPECT_EQ(traces.screen, c.expected.screen) << c.label;
    }
}

}  // namespace
