// The whole-file save: a file is replaced only by a complete new one, and a failure says the
// system's own reason.
#include "system/whole_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/no_file_may_grow.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

TEST(WholeFile, ANewFileIsMadeAndAnOldOneReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(Lib_Systeme::SaveWholeFile(path, "first\r\n"));
    EXPECT_EQ(ReadBytes(path), QByteArray("first\r\n"));
    ASSERT_TRUE(Lib_Systeme::SaveWholeFile(path, "second"));
    EXPECT_EQ(ReadBytes(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.ini")});
}

TEST(WholeFile, BytesThatCannotReachTheDiskLeaveTheOldFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feed.xml"));
    WriteBytes(path, "the old feed");
    QString error;
    QFileDevice::FileError kind = QFileDevice::NoError;
    bool saved = true;
    {
        const NoFileMayGrow fullDisk;
        ASSERT_TRUE(fullDisk.Active());
        saved =
            Lib_Systeme::SaveWholeFile(path, "a new feed, longer than the old one", &error, &kind);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error.toStdString(), "File too large");
    EXPECT_NE(kind, QFileDevice::NoError);
    EXPECT_EQ(ReadBytes(path), QByteArray("the old feed"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("feed.xml")});
}

TEST(WholeFile, AFullDiskLeavesTheOldFileAndSaysSo) {
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath(QStringLiteral("XML")), 64);
    if (!disk.Mounted()) GTEST_SKIP() << SmallDisk::SkipReason();
    const QString path = dir.filePath(QStringLiteral("XML/Emission_POD00001.xml"));
    WriteBytes(path, "the old feed");
    // Room for part of the new feed: its first bytes reach the disk, the rest does not.
    ASSERT_TRUE(disk.Fill(1));
    QString error;
    QFileDevice::FileError kind = QFileDevice::NoError;
    EXPECT_FALSE(Lib_Systeme::SaveWholeFile(path, QByteArray(64 * 1024, 'x'), &error, &kind));
    EXPECT_EQ(error.toStdString(), "No space left on device");
    EXPECT_EQ(kind, QFileDevice::ResourceError);
    EXPECT_EQ(ReadBytes(path), QByteArray("the old feed"));
    disk.Empty();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("XML"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Emission_POD00001.xml")});
}

TEST(WholeFile, AFolderThatDoesNotExistIsAFailure) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(
        Lib_Systeme::SaveWholeFile(dir.filePath(QStringLiteral("none/file.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
