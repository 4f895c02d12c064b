// The whole-file save: a file is replaced only by a complete new one, and a failure says the
// system's own reason.
#include "system/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <tuple>

#include "support/full_folder.h"
#include "support/machine_needs.h"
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

// A disk that fills up before the first byte or part way, under an old file or none: the save
// fails with the system's reason and leaves nothing of the new file.
TEST(WholeFile, AFullDiskLeavesTheOldFileAndSaysSo) {
    struct Case {
        const char* what;
        qint64 room;  // what the disk keeps free
        bool old;
    };
    const Case cases[] = {
        {"no room at all, over an old file", 0, true},
        {"room for part of the new file, over an old file", 1, true},
        {"room for part of the new file, no old file", 1, false},
    };
    const QString name = QStringLiteral("Emission_POD00001.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("XML"));
        SmallDisk disk(folder, 64);
        if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
        const QString path = folder + u'/' + name;
        if (c.old) WriteBytes(path, "the old feed");
        ASSERT_TRUE(disk.Fill(c.room));
        QString error;
        QFileDevice::FileError kind = QFileDevice::NoError;
        EXPECT_FALSE(Lib_Systeme::SaveWholeFile(path, QByteArray(64 * 1024, 'x'), &error, &kind));
        EXPECT_EQ(error.toStdString(), "No space left on device");
        EXPECT_EQ(kind, QFileDevice::ResourceError);
        disk.Empty();
        if (c.old) {
            EXPECT_EQ(ReadBytes(path), QByteArray("the old feed"));
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  c.old ? QStringList{name} : QStringList{});
    }
}

// Where no disk can be filled, tests stop the save half way as a full disk does.
TEST(WholeFile, AnInjectedFullDiskFailsAsARealOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    WriteBytes(path, "old");
    QString error;
    QFileDevice::FileError kind = QFileDevice::NoError;
    {
        FullFolder full(dir.path());
        ASSERT_TRUE(full.Full());
        EXPECT_FALSE(Lib_Systeme::SaveWholeFile(path, "new bytes", &error, &kind));
    }
    EXPECT_EQ(error.toStdString(), "No space left on device");
    EXPECT_EQ(kind, QFileDevice::ResourceError);
    EXPECT_EQ(ReadBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")});
}

// A file replaced keeps what the folder knew of it: its mode, and a link to it stays a link.
TEST(WholeFile, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    WriteBytes(file, "old");
    const QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, mode));
    ASSERT_TRUE(QFile::link(file, link));

    ASSERT_TRUE(Lib_Systeme::SaveWholeFile(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(file), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser), mode);
}

// A copy of a private file is as private as it: its mode and owner are the original's, whatever
// mode and owner a new file would get. A replaced file keeps both.
TEST(WholeFile, ACopyTakesItsOriginalsModeAndOwnerAndAReplacedFileKeepsBoth) {
    if (::geteuid() != 0) KX7_SKIP_WITHOUT(MachineNeeds::kRoot) << "only root gives files away";
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("KX7_Zunder.Ini"));
    const QString copy = original + QStringLiteral(".copie-saine");
    WriteBytes(original, "[Bya]\r\nCle=secret\r\n");
    // Another user's file, readable by that user alone.
    constexpr uid_t kUser = 4242;
    constexpr gid_t kGroup = 4243;
    ASSERT_EQ(::chown(QFile::encodeName(original).constData(), kUser, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0600), 0);
    auto owner = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return std::tuple(st.st_uid, st.st_gid, st.st_mode & 07777);
    };
    const auto expected = std::tuple(kUser, kGroup, mode_t(0600));
    // Over an older copy of a laxer mode and root's.
    WriteBytes(copy, "old");
    ASSERT_TRUE(QFile::setPermissions(
        copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(Lib_Systeme::SaveWholeCopy(copy, "[Bya]\r\nCle=secret\r\n", original));
    EXPECT_EQ(owner(copy), expected);
    ASSERT_TRUE(Lib_Systeme::SaveWholeFile(original, "[Bya]\r\nCle=new\r\n"));
    EXPECT_EQ(owner(original), expected);
    // An original that is gone leaves the file as a plain save makes it.
    const QString orphan = dir.filePath(QStringLiteral("orphan"));
    ASSERT_TRUE(Lib_Systeme::SaveWholeCopy(orphan, "x", dir.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(std::get<0>(owner(orphan)), ::geteuid());
}

TEST(WholeFile, AFolderThatDoesNotExistIsAFailure) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(
        Lib_Systeme::SaveWholeFile(dir.filePath(QStringLiteral("none/file.txt")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
