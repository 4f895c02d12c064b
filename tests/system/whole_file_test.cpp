// The whole-file save: a file is replaced only by a complete new one.
#include "system/whole_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/no_file_may_grow.h"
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
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(kind, QFileDevice::NoError);
    EXPECT_EQ(ReadBytes(path), QByteArray("the old feed"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("feed.xml")});
}

TEST(WholeFile, AFolderThatDoesNotExistIsAFailure) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(
        Lib_Systeme::SaveWholeFile(dir.filePath(QStringLiteral("none/file.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
