// The INI layer on real files: the private-profile reading rules, what a write leaves in the file
// (other lines, line ends, Windows-1252 bytes), the atomic replacement, and the repairs of a
// failed write (missing folder, read-only file).
#include "system/ini.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/paths/path_mapper.h"
#include "state/site_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using Lib_Systeme::EcritureIni;
using Lib_Systeme::File_RemoveFlag;
using Lib_Systeme::LectureIni;

// In a fresh TempSite the folder of this path does not exist yet; the tests of refused and blank
// names rely on that to show that nothing was created.
const QString kIni = QStringLiteral("C:\\Data\\Zones.ini");

// The mask drops the file type bits, so a regular file's 0100640 comes back as 0640 and compares
// directly with what SetMode was given. The struct starts zeroed, so a file that cannot be
// examined gives 0.
mode_t ModeOf(const QString& native) {
    struct stat st {};
    ::stat(QFile::encodeName(native).constData(), &st);
    return st.st_mode & 07777;
}

void SetMode(const QString& native, mode_t mode) {
    ::chmod(QFile::encodeName(native).constData(), mode);
}

// The inode number tells a file rewritten in place, which keeps it, from another file put under
// the same name, which brings its own. It gives 0 when the file cannot be examined.
ino_t InodeOf(const QString& native) {
    struct stat st {};
    ::stat(QFile::encodeName(native).constData(), &st);
    return st.st_ino;
}

TEST(Ini, AMissingFileSectionOrKeyGivesTheDefault) {
    TempSite site;
    WriteBytes(site.Native(kIni), "[Zones]\r\nVolume=5\r\n");
    struct Case {
        QString file, section, key;
    };
    // Each case misses at a different level, first the file, then the section, then the key, while
    // Volume=5 exists under the other names and must not be returned.
    const Case cases[] = {
        {QStringLiteral("C:\\Data\\Absent.ini"), QStringLiteral("Zones"), QStringLiteral("Volume")},
        {kIni, QStringLiteral("Other"), QStringLiteral("Volume")},
        {kIni, QStringLiteral("Zones"), QStringLiteral("Gain")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LectureIni(c.file, c.section, c.key, QStringLiteral("def")), u"def");
        // Without a default the result is empty; Qt compares null and empty strings as equal, so
        // this does not tell the two apart.
        EXPECT_EQ(LectureIni(c.file, c.section, c.key), QString());
    }
    // Reading must not create the file it looked for.
    EXPECT_FALSE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Data\\Absent.ini"))));
}

TEST(Ini, AFileRepairedAndGarbledAgainIsLoggedAgain) {
    TempSite site;
    auto read = [] { return LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")); };
    WriteBytes(site.Native(kIni), "garbage");
    read();
    // This good read between the two damaged ones makes the second damage a new event; the count
    // of 2 below is one line for each garbled state.
    WriteBytes(site.Native(kIni), "[Zones]\r\nVolume=5\r\n");
    EXPECT_EQ(read(), u"5");
    WriteBytes(site.Native(kIni), "garbage again");
    read();
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: INI file damaged: ") + kIni).size(), 2);
}

// Another program rewrites the file in place between two reads, with the same size, and sets its
// modification time back: the next read still sees the new value, whether the file had been
// untouched long enough for its stat to be trusted or was read again each time.
TEST(Ini, AFileRewrittenBehindTheReaderWithTheSameSizeIsReadAnew) {
    using namespace std::chrono_literals;
    TempSite site;
    const QString native = site.Native(kIni);
    const QByteArray path = QFile::encodeName(native);
    // Both contents are 19 bytes long and go into the same file, and the modification time is put
    // back an hour, so size, inode and modification time give next to no hint of the change. The
    // lambda has to return void because ASSERT_EQ leaves it with a plain return.
    auto rewrite = [&](const QByteArray& bytes) {
        WriteBytes(native, bytes);
        const timespec anHourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    };
    auto read = [] { return LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")); };
    // With 0 ms the file counts as settled at once, so its stat may be trusted; with 60000 ms it
    // can never be old enough during the test, so the content has to be read again. Both paths
    // must give the same answers.
    for (const qint64 settleMs : {qint64(0), qint64(60000)}) {
        SCOPED_TRACE(settleMs);
        IniSettleScope settle(settleMs);
        rewrite("[Zones]\r\nVolume=5\r\n");
        // The change time, which no program can set back, is then a clock tick older than the read.
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(read(), u"5");
        // Nothing changed since the first read, so this one may be answered from what was
        // remembered. That puts the reader in the state which the next rewrite has to break
        // through.
        EXPECT_EQ(read(), u"5");
        const ino_t inode = InodeOf(native);
        rewrite("[Zones]\r\nVolume=6\r\n");
        // Checks the test's own premise: if the rewrite had produced a new inode, the next read
        // could notice the change too easily.
        ASSERT_EQ(InodeOf(native), inode);
        EXPECT_EQ(read(), u"6");
        // This process's own write is seen at once, as is a file put in its place.
        EXPECT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume"),
                                QStringLiteral("7")));
        EXPECT_EQ(read(), u"7");
        // The new file is made while the old one still exists, so the two cannot share an inode.
        // The old one is removed first because QFile::rename does not overwrite an existing
        // target.
        const QString other = native + QStringLiteral(".new");
        WriteBytes(other, "[Zones]\r\nVolume=8\r\n");
        ASSERT_TRUE(QFile::remove(native));
        ASSERT_TRUE(QFile::rename(other, native));
        EXPECT_EQ(read(), u"8");
    }
}

// A file missing from a folder that stays the same is known missing from the folder's stat: the
// file put there, under any case, is read at once all the same, and so is its removal.
TEST(Ini, AFileAddedOrRemovedWhereReadsLookedBeforeIsSeenAtOnce) {
    using namespace std::chrono_literals;
    TempSite site;
    // This neighbour stays through all steps, so the folder itself exists even while Zones.ini is
    // missing.
    WriteBytes(site.Native(QStringLiteral("C:\\Data\\Other.ini")), "[Zones]\r\nVolume=1\r\n");
    const QString folder = QFileInfo(site.Native(kIni)).path();
    auto read = [] { return LectureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Volume")); };
    const struct {
        const char* what;
        const char* name;  // the file's name on disk, none when removed
        const char* value;
    } steps[] = {
        {"created as asked", "Zones.ini", "5"},
        {"removed", nullptr, ""},
        {"created under another case", "ZONES.INI", "5"},
        {"removed again", nullptr, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Long enough for the folder's times to be trusted to say whether it changed.
        std::this_thread::sleep_for(150ms);
        // The two reads settle what the reader knows about the state left by the previous step,
        // present or missing, before this step changes it.
        read();
        read();
        // QDir name filters ignore case unless told otherwise, so this finds Zones.ini as well as
        // ZONES.INI. In the first step it finds nothing; in the third the file is already gone,
        // and only the creation under the other case is tested.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("zones.ini")}))
            ASSERT_TRUE(QFile::remove(folder + u'/' + name));
        if (step.name != nullptr) WriteBytes(folder + u'/' + step.name, "[Zones]\r\nVolume=5\r\n");
        EXPECT_EQ(read(), QString::fromUtf8(step.value));
    }
}

TEST(Ini, SectionIniTellsWhyAReaderFindsNothing) {
    TempSite site;
    // The header has blanks outside and inside its brackets and another case than the name asked
    // for, and still has to count as the section Zones.
    WriteBytes(site.Native(kIni), "; comment\r\n  [ zones ]  \r\nVolume=5\r\n");
    // A folder standing at the file's path exists but cannot be read as a file, which must be told
    // apart from NoFile.
    const QString folder = QStringLiteral("C:\\Data\\Folder.ini");
    ASSERT_TRUE(QDir().mkpath(site.Native(folder)));
    // Its mark is no part of the first section's line.
    const QString marked = QStringLiteral("C:\\Data\\Marked.ini");
    WriteBytes(site.Native(marked), "\xEF\xBB\xBF[UDP_IN]\r\nPort_0=9600\r\n");
    const QString wide = QStringLiteral("C:\\Data\\Wide.ini");
    // The length is given because the UTF-16 text contains zero bytes: 2 for the mark and 2 for
    // each of the 5 characters make 12. Without it the array would end at the first zero, right
    // after the bracket.
    WriteBytes(site.Native(wide), QByteArray("\xFF\xFE[\0Z\0]\0\r\0\n\0", 12));
    struct Case {
        QString file, section;
        Lib_Systeme::IniSection expected;
    };
    // The second case asks for Volume, which is a key in that file and so must not pass for a
    // section.
    const Case cases[] = {
        {kIni, QStringLiteral("Zones"), Lib_Systeme::IniSection::Present},
        {kIni, QStringLiteral("Volume"), Lib_Systeme::IniSection::Missing},
        {QStringLiteral("C:\\Data\\Absent.ini"), QStringLiteral("Zones"),
         Lib_Systeme::IniSection::NoFile},
        {folder, QStringLiteral("Zones"), Lib_Systeme::IniSection::Unreadable},
        {marked, QStringLiteral("UDP_IN"), Lib_Systeme::IniSection::Present},
        {wide, QStringLiteral("Z"), Lib_Systeme::IniSection::Present},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(Lib_Systeme::SectionIni(c.file, c.section, &error), c.expected)
            << c.file.toStdString() << " " << c.section.toStdString();
        // Only Unreadable comes with an error text; a missing file or section is an ordinary
        // answer and leaves it empty.
        EXPECT_EQ(error.isEmpty(), c.expected != Lib_Systeme::IniSection::Unreadable);
    }
}

TEST(Ini, SectionsAndKeysMatchWithoutCaseAndSurroundingBlanks) {
    TempSite site;
    WriteBytes(site.Native(kIni), "[ Zones ]\r\n  Volume = 5 \r\n");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("zones"), QStringLiteral("VOLUME")), u"5");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral(" ZONES "), QStringLiteral(" volume ")), u"5");

    EXPECT_TRUE(
        EcritureIni(kIni, QStringLiteral("ZONES"), QStringLiteral("volume"), QStringLiteral("7")));
    // The replaced line keeps the key's stored spelling, Volume rather than volume, but loses the
    // blanks around key and value. The header is not touched, and no second section named ZONES
    // appears.
    EXPECT_EQ(ReadBytes(site.Native(kIni)), "[ Zones ]\r\nVolume=7\r\n");
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(Ini, TheFirstMatchingSectionAndKeyWin) {
    TempSite site;
    WriteBytes(site.Native(kIni), "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("A"), QStringLiteral("k")), u"1");
    // j stands only in the second section of that name, and sections are not merged, so the
    // default comes back.
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("a"), QStringLiteral("j"), QStringLiteral("-")),
              u"-");

    // The write follows the same rule as the read: only the first k of the first section changes,
    // so a later read finds the value just written.
    EXPECT_TRUE(EcritureIni(kIni, QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("9")));
    EXPECT_EQ(ReadBytes(site.Native(kIni)), "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n");
}

TEST(Ini, AValueLosesItsBlanksAndOnePairOfEnclosingQuotes) {
    TempSite site;
    struct Case {
        const char* stored;
        const char* read;
    };
    // Blanks are trimmed before the quotes are taken off, so those inside the quotes survive. The
    // two quotes must be of the same kind, a lone quote is no pair, and of a doubled pair only the
    // outer one goes.
    const Case cases[] = {
        {"\"abc\"", "abc"},
        {"'abc'", "abc"},
        {"  \" padded \"  ", " padded "},
        {"\"abc'", "\"abc'"},
        {"\"", "\""},
        {"''", ""},
        {"\"\"quoted\"\"", "\"quoted\""},
        {"a \"b\" c", "a \"b\" c"},
    };
    for (const Case& c : cases) {
        WriteBytes(site.Native(kIni), QByteArray("[S]\r\nk=") + c.stored + "\r\n");
        EXPECT_EQ(LectureIni(kIni, QStringLiteral("S"), QStringLiteral("k")),
                  QString::fromLatin1(c.read))
            << c.stored;
    }
}

TEST(Ini, ALongValueIsWrittenWholeButReadBackCutTo254Characters) {
    TempSite site;
    QString value;
    // The letters run through the alphabet, so a cut at the wrong place or a shifted text would
    // show. The value ends in n at 300 characters and in t once cut to 254.
    for (int i = 0; i < 300; ++i) value += QChar(u'a' + i % 26);
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("S"), QStringLiteral("Long"), value));
    EXPECT_EQ(ReadBytes(site.Native(kIni)), "[S]\r\nLong=" + value.toLatin1() + "\r\n");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("S"), QStringLiteral("Long")), value.left(254));

    // A default comes back through the same buffer, unless the file name is refused.
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("S"), QStringLiteral("Missing"), value),
              value.left(254));
    EXPECT_EQ(
        LectureIni(QStringLiteral("C:\\None.ini"), QStringLiteral("S"), QStringLiteral("k"), value),
        value.left(254));
    // The asterisk gets the name refused before the buffer is involved, so here the default
    // returns with all its 300 characters.
    EXPECT_EQ(
        LectureIni(QStringLiteral("C:\\Bad*.ini"), QStringLiteral("S"), QStringLiteral("k"), value),
        value);
}

TEST(Ini, ARefusedFileNameIsNeitherReadNorWritten) {
    TempSite site;
    const QString refused = QStringLiteral("C:\\Data\\Zones*.ini");
    EXPECT_EQ(LectureIni(refused, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
              u"d");
    EXPECT_FALSE(
        EcritureIni(refused, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    // The folder is missing too: the refusal comes before any folder is created.
    EXPECT_FALSE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Data\\"))));
}

TEST(Ini, ABlankSectionOrKeyWritesNothing) {
    TempSite site;
    EXPECT_FALSE(EcritureIni(kIni, QStringLiteral("  "), QStringLiteral("k"), QStringLiteral("v")));
    // A null key is treated like one made of blanks.
    EXPECT_FALSE(EcritureIni(kIni, QStringLiteral("S"), QString(), QStringLiteral("v")));
    EXPECT_FALSE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Data\\"))));
}

TEST(Ini, AWriteCreatesTheMissingFoldersAndTheFile) {
    TempSite site;
    const QString deep = QStringLiteral("C:\\New\\Deeper\\Site.ini");
    ASSERT_TRUE(
        EcritureIni(deep, QStringLiteral("Site"), QStringLiteral("Name"), QStringLiteral("Radio")));
    EXPECT_EQ(ReadBytes(site.Native(deep)), "[Site]\r\nName=Radio\r\n");
    EXPECT_EQ(LectureIni(deep, QStringLiteral("Site"), QStringLiteral("Name")), u"Radio");
}

TEST(Ini, AWriteIntoAFolderThatCannotBeMadeFailsAndLogsTheLevel) {
    TempSite site;
    // A plain file occupies the name of the first folder level, so the levels below it cannot be
    // created.
    WriteBytes(site.Native(QStringLiteral("C:\\Blocked")), "a file, not a folder");
    EXPECT_FALSE(EcritureIni(QStringLiteral("C:\\Blocked\\Sub\\x.ini"), QStringLiteral("S"),
                             QStringLiteral("k"), QStringLiteral("v")));
    // The message names the folder by its drive path with a closing backslash, not by the native
    // path.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Folder 'C:\\Blocked\\Sub\\' not found")).size(), 1);
}

TEST(Ini, TextIsStoredAsWindows1252Bytes) {
    TempSite site;
    // The euro sign and the oe ligature are the telling characters: Windows-1252 has them at 0x80
    // and 0x8C, while Latin-1 lacks them, so a Latin-1 conversion would lose them.
    const QString value = QStringLiteral("Caf\u00e9 \u20ac5 \u0152uvre");
    ASSERT_TRUE(
        EcritureIni(kIni, QStringLiteral("R\u00e9glages"), QStringLiteral("Cl\u00e9"), value));
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and the 5 would become part of it.
    EXPECT_EQ(ReadBytes(site.Native(kIni)),
              "[R\xe9glages]\r\nCl\xe9=Caf\xe9 \x80"
              "5 \x8cuvre\r\n");
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("r\u00e9glages"), QStringLiteral("cl\u00e9")), value);
}

TEST(Ini, AWriteKeepsEveryOtherLineAndPlacesNewKeysAndSections) {
    TempSite site;
    // The text mixes both line ends, has a line outside any section, comments and blank lines, and
    // ends without a line end. A write must carry each of these over unchanged.
    const QByteArray before =
        "; Site settings\r\n"
        "orphan line\n"
        "\r\n"
        "[Zones]\r\n"
        "Count=2\r\n"
        "; the names\n"
        "Name1=Studio\r\n"
        "\r\n"
        "; trailing comment\r\n"
        "[Other]\r\n"
        "X=1";
    WriteBytes(site.Native(kIni), before);

    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("Name2"),
                            QStringLiteral("Regie")));
    ASSERT_TRUE(
        EcritureIni(kIni, QStringLiteral("Zones"), QStringLiteral("count"), QStringLiteral("3")));
    ASSERT_TRUE(
        EcritureIni(kIni, QStringLiteral("Added"), QStringLiteral("Y"), QStringLiteral("2")));
    // Name2 goes right after the section's last key, ahead of the blank line and the trailing
    // comment. Count keeps its spelling, the two lines ending in a bare line feed keep it, and X=1
    // gets a line end so that the new header starts on its own line.
    EXPECT_EQ(ReadBytes(site.Native(kIni)),
              "; Site settings\r\n"
              "orphan line\n"
              "\r\n"
              "[Zones]\r\n"
              "Count=3\r\n"
              "; the names\n"
              "Name1=Studio\r\n"
              "Name2=Regie\r\n"
              "\r\n"
              "; trailing comment\r\n"
              "[Other]\r\n"
              "X=1\r\n"
              "[Added]\r\n"
              "Y=2\r\n");
}

TEST(Ini, ANewKeyOfASectionWithoutKeysFollowsItsHeader) {
    TempSite site;
    WriteBytes(site.Native(kIni), "[Empty]\r\n; nothing yet\r\n[Next]\r\nA=1\r\n");
    ASSERT_TRUE(
        EcritureIni(kIni, QStringLiteral("Empty"), QStringLiteral("K"), QStringLiteral("v")));
    // With no key to follow, the new line goes directly below the header and the comment moves
    // down.
    EXPECT_EQ(ReadBytes(site.Native(kIni)), "[Empty]\r\nK=v\r\n; nothing yet\r\n[Next]\r\nA=1\r\n");
}

TEST(Ini, TheFileIsReplacedWholeNeverRewrittenInPlace) {
    TempSite site;
    const QString native = site.Native(kIni);
    WriteBytes(native, "[S]\r\nk=old\r\n");
    // Files are commonly created as 0644 or 0600, so finding 0640 afterwards shows that the mode
    // was carried over to the new file.
    SetMode(native, 0640);
    const ino_t inodeBefore = InodeOf(native);

    // A reader that opened the file before the write still reads the old file, whole.
    QFile reader(native);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new")));
    EXPECT_EQ(reader.readAll(), "[S]\r\nk=old\r\n");

    // The reader still holds the old file open, so its inode number cannot be given to the new
    // file, and the comparison is reliable.
    EXPECT_NE(InodeOf(native), inodeBefore);
    EXPECT_EQ(ReadBytes(native), "[S]\r\nk=new\r\n");
    EXPECT_EQ(ModeOf(native), 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(native).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Zones.ini")});
}

TEST(Ini, AReadOnlyFileIsMadeWritableAndWritten) {
    TempSite site;
    const QString native = site.Native(kIni);
    WriteBytes(native, "[S]\r\nk=1\r\n");
    SetMode(native, 0444);
    ASSERT_TRUE(EcritureIni(kIni, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(LectureIni(kIni, QStringLiteral("S"), QStringLiteral("k")), u"2");
    // Only the owner's bits are checked here; what group and others may gain is covered by the
    // test of File_RemoveFlag.
    EXPECT_TRUE(ModeOf(native) & S_IWUSR);
    EXPECT_TRUE(ModeOf(native) & S_IRUSR);
    // A repair that succeeds leaves no trace in the log.
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(Ini, AnEmptyReadOnlyFileCannotBeWritten) {
    TempSite site;
    const QString native = site.Native(kIni);
    WriteBytes(native, QByteArray());
    SetMode(native, 0444);
    EXPECT_FALSE(EcritureIni(kIni, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    // File_RemoveFlag reports a file of zero length as not found, so the read-only mode stays and
    // the write fails. The same file with content is repaired in the test above.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Warning: File_RemoveFlag: File not found: ") + kIni)
                  .size(),
              1);
    EXPECT_EQ(ReadBytes(native), QByteArray());
    EXPECT_EQ(ModeOf(native), 0444u);
}

TEST(Ini, RemoveFlagClearsOnlyTheReadOnlyFlagOfAnExistingFile) {
    struct Case {
        mode_t before;
        int32_t flags;
        bool writableAfter;
    };
    // The flags are a bit mask: 33 is 32 + 1 and so contains the read-only bit, while 32 alone
    // does not and must leave the file as it is.
    const Case cases[] = {
        {0444, 1, true},                     // read-only
        {0444, 33, true},                    // read-only and archive
        {0444, 32, false},                   // archive alone means nothing here
        {0400, 1, true},   {0644, 1, true},  // not read-only: untouched
    };
    for (const Case& c : cases) {
        // Each case gets its own site, so neither the mode nor the log lines of one case reach the
        // next.
        TempSite site;
        const QString native = site.Native(kIni);
        WriteBytes(native, "[S]\r\n");
        SetMode(native, c.before);
        File_RemoveFlag(kIni, c.flags);
        EXPECT_EQ(bool(ModeOf(native) & S_IWUSR), c.writableAfter) << c.before << " " << c.flags;
        // Where nothing had to be cleared the mode must stay exactly the same. The check further
        // down shifts the read bits onto the write bits: 0444 allows at most 022 for group and
        // others, and 0400 allows them nothing.
        if (!c.writableAfter || (c.before & S_IWUSR)) {
            EXPECT_EQ(ModeOf(native), c.before);
        }
        // Group and other gain no right they could not read with.
        EXPECT_FALSE(ModeOf(native) & (S_IWGRP | S_IWOTH) & ~((c.before & 044) >> 1));
        EXPECT_TRUE(site.LogLines().isEmpty());
    }
}

TEST(Ini, RemoveFlagOfAMissingFileIsAWarning) {
    TempSite site;
    const QString missing = QStringLiteral("C:\\Data\\Absent.ini");
    File_RemoveFlag(missing, 1);
    EXPECT_EQ(
        site.LogLinesWith(QStringLiteral("Warning: File_RemoveFlag: File not found: ") + missing)
            .size(),
        1);
    // A blank name is passed over silently: the total number of log lines stays at the 1 from the
    // call before.
    File_RemoveFlag(QStringLiteral("   "), 1);
    EXPECT_EQ(site.LogLines().size(), 1);
}

}  // namespace
