// The file date: the last write (or read) moment in local time to the second and the size, for
// files that are read-only or missing, and across a daylight-saving change of the time zone.
#include "core/file_date.h"

#include <gtest/gtest.h>
#include <time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"
#include "support/time_zone_scope.h"

namespace {

using Lib_Public::DateModificationFichier;

// The path as the program knows it; site.Native turns it into the real file the tests write and
// inspect.
const QString kFile = QStringLiteral("C:\\Sons\\Converti.mp3");

// Call it after the content is written, since writing moves the modification time, and before the
// file is made read-only, since it opens for writing. A failed ASSERT leaves this helper but not
// the calling test.
void SetTimes(const QString& native, const QDateTime& written, const QDateTime& read) {
    QFile file(native);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    ASSERT_TRUE(file.setFileTime(read, QFileDevice::FileAccessTime));
}

// A blank name means no file: the result must lie between two readings of the clock, and the size
// of an earlier call, here 1234, must survive.
TEST(FileDate, BlankNameGivesNowAndLeavesTheSize) {
    TempSite site;
    Program.LastFileSize = 1234;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime result = DateModificationFichier(0, QStringLiteral("   "), 0);
    EXPECT_GE(result, before);
    EXPECT_LE(result, QDateTime::currentDateTime());
    EXPECT_EQ(Program.LastFileSize, 1234);
}

TEST(FileDate, WriteOrAccessTimeAndSize) {
    TempSite site;
    // The 890 milliseconds are there to be lost: the expected write time is 5:06:07 exactly.
    const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7, 890));
    const QDateTime read(QDate(2022, 8, 9), QTime(10, 11, 12));
    WriteBytes(site.Native(kFile), "12345");
    SetTimes(site.Native(kFile), written, read);
    struct Case {
        int16_t useAccessTime;
        QDateTime expected;
    };
    // The access time is chosen by -1; 1 still gives the write time, so the flag is not a plain
    // non-zero test.
    const Case cases[] = {{0, written.addMSecs(-890)}, {1, written.addMSecs(-890)}, {-1, read}};
    for (const Case& c : cases) {
        // Set anew for each case, so that a size left by the previous one cannot pass for a fresh
        // result.
        Program.LastFileSize = -7;
        EXPECT_EQ(DateModificationFichier(0, kFile, c.useAccessTime), c.expected)
            << c.useAccessTime;
        EXPECT_EQ(Program.LastFileSize, 5);
    }
}

// Size 0 is a real result here and must replace the 99.
TEST(FileDate, EmptyFileGivesItsDateAndSizeZero) {
    TempSite site;
    const QDateTime written(QDate(2020, 1, 2), QTime(3, 4, 5));
    WriteBytes(site.Native(kFile), "");
    SetTimes(site.Native(kFile), written, written);
    Program.LastFileSize = 99;
    EXPECT_EQ(DateModificationFichier(0, kFile, 0), written);
    EXPECT_EQ(Program.LastFileSize, 0);
}

TEST(FileDate, EachMomentIsConvertedWithTheOffsetOfItsOwnDay) {
    TempSite site;
    // One hour ahead of UTC in winter and two in summer: 10:00 UTC is 12:00 on 1 July and 11:00 on
    // 10 January. Applying one offset to both days would fail one case.
    const TimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        QDate day;
        QTime local;
    };
    const Case cases[] = {{QDate(2023, 7, 1), QTime(12, 0)}, {QDate(2023, 1, 10), QTime(11, 0)}};
    for (const Case& c : cases) {
        const QDateTime gmt(c.day, QTime(10, 0), QTimeZone::utc());
        WriteBytes(site.Native(kFile), "x");
        SetTimes(site.Native(kFile), gmt, gmt);
        const QDateTime result = DateModificationFichier(0, kFile, 0);
        EXPECT_EQ(result.date(), c.day);
        EXPECT_EQ(result.time(), c.local) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(FileDate, ReadOnlyFileIsReadAsItIsWithoutAWorkCopy) {
    TempSite site;
    const QDateTime written(QDate(2019, 5, 6), QTime(7, 8, 9));
    const QString native = site.Native(kFile);
    WriteBytes(native, "abc");
    SetTimes(native, written, written);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(native, readOnly));
    // A second handle stays open during the call, so the date must be readable while the file is
    // in use.
    QFile heldByAnother(native);
    ASSERT_TRUE(heldByAnother.open(QIODevice::ReadOnly));

    EXPECT_EQ(DateModificationFichier(0, kFile, 0), written);
    EXPECT_EQ(Program.LastFileSize, 3);
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(native) & writable) << "still read-only";
    // The folder must list the one file, which shows that no copy was left beside it.
    EXPECT_EQ(QDir(QFileInfo(native).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("Converti.mp3")});
    EXPECT_TRUE(site.LogLines().isEmpty());
}

// Unlike a blank name, a missing file sets the size to 0. The second taken off the lower bound
// allows for a moment cut to whole seconds.
TEST(FileDate, MissingFileGivesNowAndSizeZeroAndIsReported) {
    TempSite site;
    Program.LastFileSize = 55;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime result = DateModificationFichier(0, kFile, 0);
    EXPECT_GE(result, before);
    EXPECT_LE(result, QDateTime::currentDateTime());
    EXPECT_EQ(Program.LastFileSize, 0);
    // The report names the path as it was asked for, not the native one.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("File not found: ") + kFile).size(), 1);
}

// A blank name is enough here, so no file is needed.
TEST(FileDate, WritesOnlyTheScreenTrace) {
    const Traces traces = TracesOf(QStringLiteral("Lib_Public:DateModificationFichier"),
                                   [] { DateModificationFichier(0, QString(), 0); });
    EXPECT_FALSE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
