// What the program knows about itself and the computer: the build moment carried in version
// numbers and its version text, the product-version text, the operating-system text and facts,
// and the system and special folders in Windows form.
#include "system/versions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "support/temp_site.h"
#include "system/build_stamp.h"

namespace {

using Lib_Systeme::DateFromVersionNumbers;
using Lib_Systeme::VersionText;

// Gives local time with the seconds at zero. QDateTime does not roll impossible parts over, so a
// row expecting a rolled-over moment must name the real date.
QDateTime At(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// One row: the three version numbers and the description that go in, the moment they must give and
// the text made from that moment.
struct BuildCase {
    const char* what;
    int32_t major;
    int32_t minor;
    int32_t revision;
    const char* description;
    QDateTime moment;
    const char* version;
};

TEST(Versions, VersionNumbersCarryTheBuildMoment) {
    // The minor number is month times 100 plus day, the revision hour times 100 plus minute: 1220
    // and 1707 are 20 December, 17:07. Parts out of range carry over: month 0 of 2019 is December
    // 2018 and its day 0 the day before, 30 November. Only the last four digits count, so 11220
    // reads as 1220. A major number below 2000 turns to the description for a date, and without
    // one there to 1 January 2000.
    const BuildCase cases[] = {
        {"an afternoon", 2022, 1220, 1707, "", At(2022, 12, 20, 17, 7), "2022.1220.1707"},
        {"short numbers", 2019, 305, 904, "", At(2019, 3, 5, 9, 4), "2019.0305.0904"},
        {"below 2000, no date", 1, 0, 0, "Zunder", At(2000, 1, 1, 0, 0), "2000.0101.0000"},
        {"below 2000, a dated description", 1, 0, 0, "20/12/2022 17:07", At(2022, 12, 20, 17, 7),
         "2022.1220.1707"},
        {"month 13", 2022, 1301, 0, "", At(2023, 1, 1, 0, 0), "2023.0101.0000"},
        {"month and day 0", 2019, 0, 0, "", At(2018, 11, 30, 0, 0), "2018.1130.0000"},
        {"30 February", 2022, 230, 0, "", At(2022, 3, 2, 0, 0), "2022.0302.0000"},
        {"hour 24", 2022, 1231, 2400, "", At(2023, 1, 1, 0, 0), "2023.0101.0000"},
        {"minute 60", 2022, 1220, 1760, "", At(2022, 12, 20, 18, 0), "2022.1220.1800"},
        {"numbers cut to four digits", 2022, 11220, 21707, "", At(2022, 12, 20, 17, 7),
         "2022.1220.1707"},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime moment =
            DateFromVersionNumbers(c.major, c.minor, c.revision, QString::fromUtf8(c.description));
        EXPECT_EQ(moment, c.moment);
        // The text is made from the computed moment, not the expected one, so a wrong moment
        // normally fails both checks of its row.
        EXPECT_EQ(VersionText(moment), QString::fromUtf8(c.version));
    }
}

TEST(Versions, TheProgramsVersionIsItsBuildMoment) {
    const QDateTime built = Lib_Systeme::DateApplication();
    EXPECT_GT(built, At(2024, 1, 1, 0, 0));
    EXPECT_LE(built, QDateTime::currentDateTime().addSecs(60));
    // The version text ends at the minute, so a moment with seconds could not be told from its
    // text.
    EXPECT_EQ(built.time().second(), 0);
    EXPECT_EQ(Lib_Systeme::VersionApplication(), VersionText(built));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{4}\\.\\d{4}$"))
                    .match(Lib_Systeme::VersionApplication())
                    .hasMatch());
}

TEST(Versions, TheVersionIsMadeFromTheBuildStamp) {
    const QString stamp = QString::fromLatin1(BuildStamp::Moment());
    const QDateTime moment = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-ddTHH:mm"));
    // A stamp in another format parses to an invalid moment; stopping here keeps the comparisons
    // below from failing for that reason.
    ASSERT_TRUE(moment.isValid()) << stamp.toStdString();
    EXPECT_GT(moment, At(2024, 1, 1, 0, 0));
    EXPECT_LE(moment, QDateTime::currentDateTime().addSecs(60));
    EXPECT_EQ(Lib_Systeme::DateApplication(), moment);
    // The format is spelled out here instead of calling VersionText, so the two are checked
    // against each other: 2024-05-17T09:04 must give 2024.0517.0904.
    EXPECT_EQ(Lib_Systeme::VersionApplication(), moment.toString(QStringLiteral("yyyy.MMdd.HHmm")));
}

// The build runs the stamp script every time; a build that changes nothing else must find the
// stamp source untouched unless the stamp itself moved on.
TEST(Versions, TheStampSourceIsRewrittenOnlyWhenTheStampChanges) {
    QTemporaryDir dir;
    // Nothing here makes the generated folder, so the script has to create it on its first run.
    const QString out = dir.filePath(QStringLiteral("generated/build_stamp.cpp"));
    // Runs the script as a build would. The -D definitions must stand before -P, or the script
    // would not see them. An empty moment leaves MOMENT undefined, which makes the script take the
    // clock's.
    auto stamp = [&out](const QString& moment) {
        QStringList arguments{QStringLiteral("-DOUT=") + out};
        if (!moment.isEmpty()) arguments << QStringLiteral("-DMOMENT=") + moment;
        arguments << QStringLiteral("-P") << QStringLiteral(KX7_BUILD_STAMP_SCRIPT);
        QProcess cmake;
        cmake.start(QStringLiteral(KX7_CMAKE), arguments);
        EXPECT_TRUE(cmake.waitForFinished(30000));
        EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
    };
    // A file that cannot be opened reads as empty text, so the content checks fail instead of
    // passing unnoticed.
    auto text = [&out] {
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    auto modified = [&out] { return QFileInfo(out).lastModified(); };
    const QDateTime old = At(2020, 1, 1, 0, 0);
    // Dates the source back to 2020, so that a rewrite shows in its time however quickly the runs
    // follow each other. ReadWrite keeps the content, where WriteOnly would cut the file to
    // nothing.
    auto age = [&out, &old] {
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    };

    stamp(QStringLiteral("2024-05-17T09:04"));
    EXPECT_TRUE(text().contains(QStringLiteral("return \"2024-05-17T09:04\";")))
        << text().toStdString();
    age();
    stamp(QStringLiteral("2024-05-17T09:04"));
    EXPECT_EQ(modified(), old) << "same stamp: the source is left alone";
    // Only the minute differs, and the file still bears its 2020 date from before, so any rewrite
    // makes it newer.
    stamp(QStringLiteral("2024-05-17T09:05"));
    EXPECT_TRUE(text().contains(QStringLiteral("return \"2024-05-17T09:05\";")));
    EXPECT_GT(modified(), old);

    // Without a moment given, the clock's, to the minute.
    stamp(QString());
    // The clock moves between the run and the check, so only the shape of the stamp is compared.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("return \"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d\";"))
                    .match(text())
                    .hasMatch())
        << text().toStdString();
}

// Given the program's sources, the stamp is the minute of their newest change: a build of an
// unchanged tree keeps it, whatever the clock says, and a changed file moves it on.
TEST(Versions, TheStampIsTheMinuteOfTheNewestSourceChange) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("generated/build_stamp.cpp"));
    const QString sources = dir.filePath(QStringLiteral("src"));
    const QString listed = dir.filePath(QStringLiteral("CMakeLists.txt"));
    ASSERT_TRUE(QDir().mkpath(sources + QStringLiteral("/deep/er")));
    auto write = [](const QString& path, const QDateTime& changed) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The bytes must be out before the time is set: left in the buffer, they would be written
        // on closing and bring the file's time back to now.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    };
    // Passes no MOMENT, so the inputs decide the stamp. INPUTS is a CMake list of a folder and a
    // single file; QProcess uses no shell, so the semicolon reaches CMake as it is. The output
    // lies outside both inputs and cannot count as a change itself.
    auto stamped = [&] {
        QProcess cmake;
        cmake.start(
            QStringLiteral(KX7_CMAKE),
            {QStringLiteral("-DOUT=") + out, QStringLiteral("-DINPUTS=") + sources + u';' + listed,
             QStringLiteral("-P"), QStringLiteral(KX7_BUILD_STAMP_SCRIPT)});
        EXPECT_TRUE(cmake.waitForFinished(30000));
        EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    write(sources + QStringLiteral("/a.cpp"), At(2025, 3, 1, 10, 0));
    // The newest file lies two folders down, so the stamp is right only if the script searches the
    // whole tree.
    write(sources + QStringLiteral("/deep/er/b.h"), At(2025, 3, 2, 8, 30));
    write(listed, At(2025, 2, 1, 0, 0));
    EXPECT_TRUE(stamped().contains(QStringLiteral("return \"2025-03-02T08:30\";")));

    struct Change {
        QString file;
        QDateTime when;
        QString stamp;
    };
    // The rows build on each other and must keep their order. Moving a.cpp to 11:00 on 1 March
    // leaves it older than b.h of 2 March, so the stamp stays; then the listed file takes over,
    // and last a new file one minute later.
    const Change changes[] = {
        {QStringLiteral("src/a.cpp"), At(2025, 3, 1, 11, 0), QStringLiteral("2025-03-02T08:30")},
        {QStringLiteral("CMakeLists.txt"), At(2025, 4, 5, 6, 7),
         QStringLiteral("2025-04-05T06:07")},
        {QStringLiteral("src/deep/new.cpp"), At(2025, 4, 5, 6, 8),
         QStringLiteral("2025-04-05T06:08")},
    };
    for (const Change& change : changes) {
        write(dir.filePath(change.file), change.when);
        EXPECT_TRUE(stamped().contains(QStringLiteral("return \"%1\";").arg(change.stamp)))
            << change.file.toStdString();
    }
}

// The third number is not shown, and the fourth is padded or cut to its last three digits: 25
// becomes 025, 6789 becomes 789.
TEST(Versions, AProductVersionIsShownWithTwoTwoAndThreeDigits) {
    EXPECT_EQ(Lib_Systeme::ProductVersionText(7, 1, 0, 25), QStringLiteral("07.01.025"));
    EXPECT_EQ(Lib_Systeme::ProductVersionText(8, 0, 2, 10), QStringLiteral("08.00.010"));
    EXPECT_EQ(Lib_Systeme::ProductVersionText(12, 34, 5, 6789), QStringLiteral("12.34.789"));
}

TEST(Versions, AFileWithoutVersionLeavesTheVersionEmpty) {
    TempSite site;
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape.
    WriteBytes(site.Native(QStringLiteral("C:\\Zunder\\player.so")),
               "\x7f"
               "ELF");
    Program.LastFileVersion = QStringLiteral("07.01.025");
    Lib_Systeme::VersionFichier(QStringLiteral("C:\\Zunder\\player.so"));
    EXPECT_TRUE(Program.LastFileVersion.isEmpty());
    // Filled again because the call before has emptied it; otherwise the absent file would pass
    // without clearing anything.
    Program.LastFileVersion = QStringLiteral("07.01.025");
    Lib_Systeme::VersionFichier(QStringLiteral("C:\\Zunder\\absent.so"));
    EXPECT_TRUE(Program.LastFileVersion.isEmpty());
}

TEST(OperatingSystem, TheTextTellsThisSystemAndTheCodeIsTen) {
    // Zeroed first, so that the 10 checked below can only come from the call, which sets the
    // program's state besides returning the text.
    Program.WindowsVersionCode = 0;
    const QString text = Lib_Systeme::GetOSDisplayString();
    EXPECT_TRUE(text.startsWith(QSysInfo::prettyProductName() + u','));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (build ") + QSysInfo::kernelVersion() + u')'));
    EXPECT_EQ(Program.WindowsVersionCode, 10);
    // WordSize is that of the build, so a 32-bit build skips these two checks.
    if (QSysInfo::WordSize == 64) {
        EXPECT_TRUE(text.contains(QStringLiteral(", 64-bit (build ")));
        EXPECT_TRUE(Program.Is64BitWindows);
    }
}

TEST(OperatingSystem, TheVersionRecordIsThatOfTheNtFamily) {
    const OsVersionInfoRecord previous = Program.OsVersionInfo;
    Lib_Systeme::FillOsVersionInfo();
    EXPECT_EQ(Program.OsVersionInfo.PlatformId, 2);
    EXPECT_EQ(Program.OsVersionInfo.MajorVersion, 10);
    EXPECT_EQ(Program.OsVersionInfo.MinorVersion, 0);
    EXPECT_GT(Program.OsVersionInfo.BuildNumber, 0);
    // Program is shared by the tests of this process, so the record is put back. The checks above
    // are EXPECTs, which do not leave the test before this line.
    Program.OsVersionInfo = previous;
}

TEST(SystemFolders, TheWindowsFoldersAreOnDriveC) {
    EXPECT_EQ(Lib_Systeme::GetWinDir(), QStringLiteral("C:\\Windows"));
    EXPECT_EQ(Lib_Systeme::GetWinSysDir(), QStringLiteral("C:\\Windows\\System32"));
    EXPECT_EQ(Lib_Systeme::GetSpecialFolderLocation(Lib_Systeme::Csidl::ProgramFiles),
              QStringLiteral("C:\\Program Files"));
    // A folder number without an answer gives empty text; the comparison with QString() accepts
    // null and empty alike.
    EXPECT_EQ(Lib_Systeme::GetSpecialFolderLocation(5), QString());
}

TEST(SystemFolders, TheStartupFolderIsTheSessionsAutostartFolder) {
    TempSite site;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* what;
        QByteArray config;
        QString native;
    };
    // The XDG rules have a relative path ignored, so the last row falls back to the home folder
    // just as the unset one does. As the variable changes from row to row, the folder must be
    // worked out anew on each call.
    const Case cases[] = {
        {"the configuration home", "/srv/config", QStringLiteral("/srv/config/autostart")},
        {"unset", QByteArray(), QDir::homePath() + QStringLiteral("/.config/autostart")},
        {"a relative path", "config", QDir::homePath() + QStringLiteral("/.config/autostart")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.config.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", c.config);
        }
        const QString folder = Lib_Systeme::GetSpecialFolderLocation(Lib_Systeme::Csidl::Startup);
        EXPECT_EQ(folder, Paths::ToWindows(c.native));
        EXPECT_FALSE(folder.endsWith(u'\\'));
    }
    // qgetenv returns an empty array for an unset variable and for an empty one. XDG treats both
    // the same, so unsetting serves for either.
    if (previous.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previous);
    }
}

TEST(Words, LowAndHighWordsAreNeverNegative) {
    struct Case {
        int32_t value;
        int32_t low;
        int32_t high;
    };
    // With -1 all bits are set, and each half must come out as 65535, not -1. In 0x8000FFFF the
    // sign bit lies in the high word: a plain signed shift would give a negative number where
    // 32768 is expected. The cast is needed because braces refuse to narrow that unsigned value.
    for (const Case c : {Case{0x12345678, 0x5678, 0x1234}, Case{-1, 0xFFFF, 0xFFFF}, Case{0, 0, 0},
                         Case{int32_t(0x8000FFFFu), 0xFFFF, 0x8000}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Lib_Systeme::LOWORD(c.value), c.low);
        EXPECT_EQ(Lib_Systeme::HIWORD(c.value), c.high);
    }
}

}  // namespace
