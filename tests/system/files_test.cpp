// The file primitives on real files: copies (one file, a pattern, onto itself, into missing
// folders), deletes, the existence test and the size, with their result codes and log lines.
#include "system/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>

#include "platform/msgbox/qt_translation.h"
#include "state/program_state.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

namespace {

using Lib_Systeme::File_Copy;
using Lib_Systeme::File_Delete;
using Lib_Systeme::File_Exist;
using Lib_Systeme::LastFileOpResult;
using Lib_Systeme::LibSize;
using Lib_Systeme::TailleDuFichier;
namespace FileOp = Lib_Systeme::FileOp;

// Checks the file functions against a real temporary tree: a test writes files at the native
// places of drive-letter or share paths, calls the function with the path as the program would
// write it, then looks at the disk again. The copy and delete tests also read LastFileOpResult,
// the log lines and the incident list, which together tell a plain warning from an error worth an
// incident. Tables of cases cover the name rules, and a case that reads the log after a failure
// gets a TempSite of its own so that earlier lines do not count. The last test needs no files: it
// compares the system's error words with the text shown to the user.
const QString kCaller = QStringLiteral("Test:Caller");

// A reference to the program's own list, so it shows what the last call added. The counts expected
// below hold only if the list is empty when a test or table case begins.
const QStringList& Incidents() {
    return Program.ListeIncidents.at(0);
}

// CopyDefault includes the bit that makes missing target folders, which many tests here rely on;
// the test of a copy without that bit calls File_Copy itself.
bool Copy(const QString& source, const QString& target) {
    return File_Copy(source, target, FileOp::CopyDefault, 0);
}

TEST(FileCopy, CopiesOneFileAndCreatesTheMissingTargetFolders) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Jingle.mp3")), "ID3 jingle");
    const QString target = QStringLiteral("C:\\Export\\New\\Deeper\\Copy.mp3");
    EXPECT_TRUE(Copy(QStringLiteral("C:\\Sons\\Jingle.mp3"), target));
    EXPECT_EQ(LastFileOpResult(), 0);
    EXPECT_EQ(ReadBytes(site.Native(target)), "ID3 jingle");
    EXPECT_TRUE(site.LogLines().isEmpty());
    // Nothing but the copy is left in the target folder.
    EXPECT_EQ(QDir(site.Native(QStringLiteral("C:\\Export\\New\\Deeper\\")))
                  .entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Copy.mp3")});
}

TEST(FileCopy, AnEmptySourceIsCopiedLikeAnyOtherFile) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Empty.wav")), QByteArray());
    EXPECT_TRUE(Copy(QStringLiteral("C:\\Sons\\Empty.wav"), QStringLiteral("C:\\Out\\Empty.wav")));
    // Asked apart from the size, because QFileInfo gives size 0 for a missing file too.
    EXPECT_TRUE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Out\\Empty.wav"))));
    EXPECT_EQ(QFileInfo(site.Native(QStringLiteral("C:\\Out\\Empty.wav"))).size(), 0);
}

TEST(FileCopy, ATargetFolderReceivesTheFileUnderItsOwnName) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Jingle.mp3")), "jingle");
    QDir().mkpath(site.Native(QStringLiteral("C:\\Existing\\")));
    // The two ways to name a folder: a closing backslash marks one that does not exist yet, while
    // without it only the folder already on the disk shows that the name is not meant for a file.
    for (const char* target : {"C:\\Out\\", "C:\\Existing"}) {
        const QString folder = QString::fromLatin1(target);
        EXPECT_TRUE(Copy(QStringLiteral("C:\\Sons\\Jingle.mp3"), folder)) << target;
        EXPECT_EQ(ReadBytes(site.Native(folder + QStringLiteral("\\Jingle.mp3"))), "jingle")
            << target;
    }
}

TEST(FileCopy, AnExistingTargetIsReplacedAndTheModificationTimeKept) {
    TempSite site;
    const QString source = site.Native(QStringLiteral("C:\\Sons\\Track.mp3"));
    const QString target = site.Native(QStringLiteral("C:\\Out\\Track.mp3"));
    WriteBytes(source, "new content");
    // At 22 bytes against 11, a copy that wrote over the old file without cutting it would leave a
    // tail behind.
    WriteBytes(target, "old and longer content");
    // The quarter second makes the test fail if the time is kept only to whole seconds.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1'600'000'000).addMSecs(250);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so equal
    // permissions show that they were copied.
    ASSERT_TRUE(
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    EXPECT_TRUE(Copy(QStringLiteral("C:\\Sons\\Track.mp3"), QStringLiteral("C:\\Out\\Track.mp3")));
    EXPECT_EQ(ReadBytes(target), "new content");
    EXPECT_EQ(QFileInfo(target).lastModified(), written);
    EXPECT_EQ(QFileInfo(target).permissions(), QFileInfo(source).permissions());
}

TEST(FileCopy, APatternCopiesEveryMatchingFileButNoFolder) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\a.mp3")), "a");
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\B.MP3")), "b");
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\notes")), "n");
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Sub\\deep.mp3")), "d");
    struct Case {
        const char* pattern;
        QStringList copied;
    };
    // The patterns follow the DOS rules: *.* and notes.* also take a name without a dot, and case
    // does not matter. The expected names are in QDir::Name order, where capitals sort before
    // small letters, hence B.MP3 before a.mp3.
    const Case cases[] = {
        {"C:\\Sons\\*.*", {"B.MP3", "a.mp3", "notes"}},
        {"C:\\Sons\\*.mp3", {"B.MP3", "a.mp3"}},
        {"C:\\Sons\\?.Mp3", {"B.MP3", "a.mp3"}},
        {"C:\\Sons\\notes.*", {"notes"}},
    };
    for (const Case& c : cases) {
        const QString target = site.Native(QStringLiteral("C:\\Out\\"));
        // Emptied before each case, or the files of the pattern before would be counted again.
        QDir(target).removeRecursively();
        EXPECT_TRUE(Copy(QString::fromLatin1(c.pattern), QStringLiteral("C:\\Out"))) << c.pattern;
        // Folders and hidden entries are listed as well, so a copied Sub or a leftover working
        // file would show up.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                         QDir::Name),
                  c.copied)
            << c.pattern;
    }
    EXPECT_EQ(ReadBytes(site.Native(QStringLiteral("C:\\Out\\notes"))), "n");
}

TEST(FileCopy, AMissingSourceIsLoggedExceptAGpsTrack) {
    struct Case {
        const char* source;
        const char* line;  // nullptr: no line
    };
    // A blank name has a text of its own. The track exception looks for .gpx in any case and not
    // only at the end, as route.gpx.bak shows.
    const Case cases[] = {
        {"C:\\Sons\\Absent.mp3", "Warning: File_Copy: File not found: C:\\Sons\\Absent.mp3"},
        {"C:\\Sons\\*.mp3", "Warning: File_Copy: File not found: C:\\Sons\\*.mp3"},
        {"  ", "Warning: File_Copy: File name null"},
        {"C:\\Tracks\\Route.GPX", nullptr},
        {"C:\\Tracks\\route.gpx.bak", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh site for each case, so that exactly one line, or none, can be expected.
        TempSite site;
        EXPECT_FALSE(Copy(QString::fromLatin1(c.source), QStringLiteral("C:\\Out\\")));
        const QStringList lines = site.LogLines();
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.isEmpty()) << c.source;
        } else {
            ASSERT_EQ(lines.size(), 1) << c.source;
            EXPECT_TRUE(lines[0].endsWith(QString::fromLatin1(c.line))) << lines[0].toStdString();
        }
        EXPECT_TRUE(Incidents().isEmpty());
        // With no source found, the target folder is not made either.
        EXPECT_FALSE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Out\\"))));
    }
}

TEST(FileCopy, AFileOntoItselfIsCode113WithAFreeSpaceLine) {
    TempSite site;
    const QString file = QStringLiteral("C:\\Sons\\Jingle.mp3");
    WriteBytes(site.Native(file), "jingle");
    // The same file in other letter case: the comparison has to see through the spelling, since
    // both names lead to one file on the disk.
    EXPECT_FALSE(Copy(file, QStringLiteral("c:\\sons\\JINGLE.mp3")));
    EXPECT_EQ(LastFileOpResult(), 113);
    // A copy that opened its target for writing before comparing the names would have emptied the
    // only file.
    EXPECT_EQ(ReadBytes(site.Native(file)), "jingle");
    const QStringList lines = site.LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "File_Copy: Err: 113 |Fichiers source et cible identiques. Source: C:\\Sons\\Jingle.mp3  "
        "Target: c:\\sons\\JINGLE.mp3")))
        << lines[0].toStdString();
    // The folder is the target's, spelled as the caller gave it, not as the source has it.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Free space for c:\\sons\\: ")));
    // The amount depends on the machine, so only the end of the unit is checked: Ko, Mo, Go and To
    // all end in o.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("o"))) << lines[1].toStdString();
    EXPECT_TRUE(Incidents().isEmpty());
}

TEST(FileCopy, ATargetOnAMissingShareIsCode53AnIncidentWithoutFreeSpace) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Jingle.mp3")), "jingle");
    const QString target = QStringLiteral("\\\\server\\gone\\Jingle.mp3");
    EXPECT_FALSE(Copy(QStringLiteral("C:\\Sons\\Jingle.mp3"), target));
    EXPECT_EQ(LastFileOpResult(), 53);
    // Making missing folders stops at the share: the bit in CopyDefault must not create the share
    // itself.
    EXPECT_FALSE(QFileInfo::exists(site.Root() + QStringLiteral("/unc/server/gone")));
    const QStringList lines = site.LogLines();
    // A single line: the free-space line that follows codes 113, 5 and 112 in the other tests is
    // left out here.
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("File_Copy: Err: 53 |Folder not found. Source: "
                                                 "C:\\Sons\\Jingle.mp3  Target: ") +
                                  target));
    // Unlike the copy of a file onto itself, which is logged as an error but leaves the incident
    // list empty.
    ASSERT_EQ(Incidents().size(), 1);
    EXPECT_TRUE(Incidents()[0].contains(QStringLiteral("File_Copy: Err: 53 ")));
}

TEST(FileCopy, ACopyOntoAnExistingShareWorks) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Jingle.mp3")), "jingle");
    // Only the share is made beforehand; the folder Pub below it is left for the copy to create.
    QDir().mkpath(site.Root() + QStringLiteral("/unc/server/share"));
    EXPECT_TRUE(Copy(QStringLiteral("C:\\Sons\\Jingle.mp3"),
                     QStringLiteral("\\\\server\\share\\Pub\\Jingle.mp3")));
    EXPECT_EQ(ReadBytes(site.Root() + QStringLiteral("/unc/server/share/Pub/Jingle.mp3")),
              "jingle");
}

TEST(FileCopy, AFolderAsSourceIsRefused) {
    TempSite site;
    QDir().mkpath(site.Native(QStringLiteral("C:\\Sons\\Album\\")));
    EXPECT_FALSE(Copy(QStringLiteral("C:\\Sons\\Album"), QStringLiteral("C:\\Out\\")));
    EXPECT_EQ(LastFileOpResult(), 5);
    // No reason stands between the code and the source here, unlike codes 53, 112 and 113. The
    // line is searched for rather than counted, because a free-space line is logged beside it.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("File_Copy: Err: 5 |Source: C:\\Sons\\Album  "
                                               "Target: C:\\Out\\"))
                  .size(),
              1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Free space for C:\\Out\\: ")).size(), 1);
}

TEST(FileCopy, ACopyOntoAFullFileSystemSaysWhyAndGivesThatFileSystemsFreeSpace) {
    TempSite site;
    // The drive's folder has room; a folder under it is a file system of 64 KiB of its own.
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Long.mp3")), QByteArray(200 * 1024, 'x'));
    // The 200 KiB source cannot fit in 64 KiB, so the copy runs out of room while writing and not
    // when it opens the target.
    const SmallDisk full(site.Native(QStringLiteral("C:\\Full")), 64);
    if (!full.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    // The program runs with Qt's French texts; the log keeps the system's English ones.
    const auto french = MsgBox::InstallQtFrench();
    // The returned object is held to the end of the test, so the copy runs with the French texts
    // in place; without them, the English line below would prove nothing.
    ASSERT_NE(french, nullptr);

    EXPECT_FALSE(Copy(QStringLiteral("C:\\Sons\\Long.mp3"), QStringLiteral("C:\\Full\\Long.mp3")));

    EXPECT_EQ(LastFileOpResult(), 112);
    EXPECT_EQ(
        site
            .LogLinesWith(QStringLiteral(
                "File_Copy: Err: 112 |No space left on device. Source: C:\\Sons\\Long.mp3  Target: "
                "C:\\Full\\Long.mp3"))
            .size(),
        1);
    // Nothing of the copy is left, and the free space is the small file system's.
    EXPECT_TRUE(QDir(site.Native(QStringLiteral("C:\\Full")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
    // The full 64 KiB are free again, so the space is measured after the partial copy has been
    // removed, and on the mounted file system instead of the drive above it.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Free space for C:\\Full\\: 64.00 Ko")).size(), 1);
}

TEST(FileCopy, WithoutTheFolderBitAMissingTargetFolderIsNotMade) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Jingle.mp3")), "jingle");
    // Called directly because the helper passes CopyDefault, which would make the folder.
    EXPECT_FALSE(File_Copy(QStringLiteral("C:\\Sons\\Jingle.mp3"),
                           QStringLiteral("C:\\Out\\Jingle.mp3"), FileOp::Silent, 0));
    EXPECT_EQ(LastFileOpResult(), 3);
    EXPECT_FALSE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Out\\"))));
}

TEST(FileDelete, DeletesOneFile) {
    TempSite site;
    const QString file = QStringLiteral("C:\\Work\\Old.tmp");
    WriteBytes(site.Native(file), "x");
    EXPECT_TRUE(File_Delete(file, kCaller, 0, 0));
    EXPECT_EQ(LastFileOpResult(), 0);
    EXPECT_FALSE(QFileInfo::exists(site.Native(file)));
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(FileDelete, FailuresGiveTheirCodeAndLine) {
    // The incident field tells whether the failure also reaches the incident list: the two cases
    // with code 2 are only warnings, while codes 123 and 5 are errors and do.
    struct Case {
        const char* file;
        int32_t code;
        const char* line;
        bool incident;
    };
    // Patterns are refused with code 123 before anything is touched, whether or not a file
    // matches. Each expected line ends with the caller's name, then > and the function's own,
    // which is how the log shows the chain of calls.
    const Case cases[] = {
        {"C:\\Work\\Absent.tmp", 2,
         "File_Delete: Warning: 2 |File not found: C:\\Work\\Absent.tmp |Sub: "
         "Test:Caller>Lib_Systeme:File_Delete",
         false},
        {"C:\\Work\\*.tmp", 123,
         "File_Delete: Err: 123 |C:\\Work\\*.tmp |Sub: Test:Caller>Lib_Systeme:File_Delete", true},
        {"C:\\Work\\Kept?.tmp", 123,
         "File_Delete: Err: 123 |C:\\Work\\Kept?.tmp |Sub: Test:Caller>Lib_Systeme:File_Delete",
         true},
        {"C:\\Work\\Folder", 5,
         "File_Delete: Err: 5 |C:\\Work\\Folder |Sub: Test:Caller>Lib_Systeme:File_Delete", true},
        {" ", 2, "Warning: File_Delete: File name null |Sub: Test:Caller>Lib_Systeme:File_Delete",
         false},
    };
    for (const Case& c : cases) {
        TempSite site;
        // Matches both *.tmp and Kept?.tmp, so a delete that expanded patterns would take it away.
        WriteBytes(site.Native(QStringLiteral("C:\\Work\\Kept1.tmp")), "kept");
        QDir().mkpath(site.Native(QStringLiteral("C:\\Work\\Folder\\")));
        EXPECT_FALSE(File_Delete(QString::fromLatin1(c.file), kCaller, FileOp::DeleteDefault, 0));
        EXPECT_EQ(LastFileOpResult(), c.code) << c.file;
        const QStringList lines = site.LogLines();
        ASSERT_EQ(lines.size(), 1) << c.file;
        EXPECT_TRUE(lines[0].endsWith(QString::fromLatin1(c.line))) << lines[0].toStdString();
        EXPECT_EQ(Incidents().size(), c.incident ? 1 : 0) << c.file;
        // Nothing was deleted.
        EXPECT_TRUE(QFileInfo::exists(site.Native(QStringLiteral("C:\\Work\\Kept1.tmp"))));
        EXPECT_TRUE(QFileInfo(site.Native(QStringLiteral("C:\\Work\\Folder\\"))).isDir());
    }
}

TEST(FileExist, Table) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Full.mp3")), "data");
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Empty.mp3")), QByteArray());
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Titre.mp3")), "data");
    // No Only.wav exists beside it, so the search without the blank must fail before the name as
    // given is tried.
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Only .wav")), "data");
    QDir().mkpath(site.Native(QStringLiteral("C:\\Sons\\Album\\")));
    QDir().mkpath(site.Native(QStringLiteral("C:\\Folders\\Inner\\")));
    struct Case {
        const char* name;
        bool sizeCheck;
        bool exists;
    };
    // The size check turns down an empty file given by its own name, so Empty.mp3 is found without
    // it and not with it, while a folder passes either way. The empty folder Inner gives no match
    // for *.*, so the entries . and .. do not count.
    const Case cases[] = {
        {"C:\\Sons\\Full.mp3", true, true},
        {"  C:\\Sons\\Full.mp3  ", true, true},
        {"c:\\SONS\\full.MP3", false, true},
        {"C:\\Sons\\Absent.mp3", false, false},
        {"C:\\Sons\\Empty.mp3", false, true},
        {"C:\\Sons\\Empty.mp3", true, false},
        {"C:\\Sons\\Titre .mp3", true, true},   // found without the blank
        {"C:\\Sons\\Titre  .mp3", true, true},  // every blank before the dot goes
        {"C:\\Sons\\Only .wav", true, true},    // found as given, on the second search
        {"C:\\Sons\\Album", true, true},        // a folder
        {"C:\\Sons\\Album", false, true},
        {"C:\\Sons\\*.MP3", true, true},
        {"C:\\Sons\\F*.mp3", false, true},
        {"C:\\Sons\\?mpty.mp3", true, true},  // a pattern's size is never 0
        {"C:\\Sons\\*.ogg", false, false},
        {"C:\\Folders\\*.*", true, true},  // only a folder matches
        {"C:\\Folders\\Inner\\*.*", false, false},
        {"", false, false},
        {"   ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_Exist(QString::fromLatin1(c.name), kCaller, c.sizeCheck), c.exists)
            << '"' << c.name << "\" size check " << c.sizeCheck;
    }
    // A missing or blank name is an ordinary answer here and leaves no log line, unlike in the
    // copy and the delete.
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(FileSize, TheSizeOrMinusOne) {
    TempSite site;
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Five.bin")), "12345");
    WriteBytes(site.Native(QStringLiteral("C:\\Sons\\Empty.bin")), QByteArray());
    QDir().mkpath(site.Native(QStringLiteral("C:\\Sons\\Album\\")));
    struct Case {
        const char* name;
        int32_t size;
    };
    // Minus one keeps a missing file apart from an empty one, whose size is 0. A folder or a
    // pattern has no size either, though File_Exist accepts both.
    const Case cases[] = {
        {"C:\\Sons\\Five.bin", 5},
        {"c:\\sons\\FIVE.BIN", 5},
        {"C:\\Sons\\Empty.bin", 0},
        {"C:\\Sons\\Absent", -1},
        {"C:\\Sons\\Album", -1},
        {"C:\\Sons\\*.bin", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TailleDuFichier(QString::fromLatin1(c.name)), c.size) << c.name;
    }
}

// A look at a file that another part of this process holds locked (the record manager's open
// station-database files) leaves the locks in place: closing any descriptor of a file would drop
// them all.
TEST(FileSize, LookingAtALockedFileKeepsThisProcesssLocks) {
    TempSite site;
    const QString name = QStringLiteral("C:\\BTRieve\\Data\\FQDBA44.bt6");
    const QString native = site.Native(name);
    WriteBytes(native, "records");
    // This descriptor stays open to the end of the test, as closing it would itself release the
    // lock. Reading is enough for the shared lock taken below.
    const int fd = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The empty braces leave start and length at 0, which with SEEK_SET means the whole file.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);

    // Both calls come between taking the lock and testing it, and each has to get the size without
    // opening and closing the file.
    EXPECT_EQ(TailleDuFichier(name), 7);
    EXPECT_TRUE(File_Exist(name, kCaller, true));

    // Another process still cannot take the file for writing.
    const int taken =
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import fcntl, sys\n"
                                          "f = open(sys.argv[1], 'r+')\n"
                                          "try:\n"
                                          "    fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                          "except OSError:\n"
                                          "    sys.exit(3)\n"),
                           native});
    // The check needs a second process, because a process's own record locks never conflict with
    // each other. Exit code 3 stands only for a refused lock: a lock granted ends with 0, a script
    // that fails otherwise with 1, and a program that does not start gives a negative value.
    EXPECT_EQ(taken, 3) << "the lock was dropped";
    ::close(fd);
}

TEST(FileSize, LibSizeTable) {
    struct Case {
        double size;
        const char* text;
    };
    // A double, because 1024 to the power 8 is beyond 64-bit integers; powers of two stay exact in
    // it, so the cases sit right on the unit limits.
    const double ko = 1024;
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, still below the next unit,
    // and prints as 1,024.00 Ko. Yo is the last unit, reaching up to 1024 of them; from there on
    // the text is empty.
    const Case cases[] = {
        {0, "0.00 Octets"},
        {1, "1.00 Octets"},
        {1023, "1,023.00 Octets"},
        {1024, "1.00 Ko"},
        {1536, "1.50 Ko"},
        {ko * ko - 1, "1,024.00 Ko"},  // just below 1 Mo, rounded
        {ko * ko, "1.00 Mo"},
        {5.25 * ko * ko * ko, "5.25 Go"},
        {ko * ko * ko * ko, "1.00 To"},
        {ko * ko * ko * ko * ko * ko * ko * ko, "1.00 Yo"},
        {1023.5 * ko * ko * ko * ko * ko * ko * ko * ko, "1,023.50 Yo"},
        {ko * ko * ko * ko * ko * ko * ko * ko * ko, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibSize(c.size), QString::fromLatin1(c.text)) << c.size;
    }
}

TEST(FileSize, FreeSpaceOfADrive) {
    TempSite site;
    // The drive counts as present only once its folder exists; Q: below has none and gives 0.
    QDir().mkpath(site.Native(QStringLiteral("C:\\")));
    EXPECT_GT(EspaceLibreDisque(QStringLiteral("C:\\")), 0.0);
    EXPECT_EQ(EspaceLibreDisque(QString()), 0.0);
    EXPECT_EQ(EspaceLibreDisque(QStringLiteral("   ")), 0.0);
    EXPECT_EQ(EspaceLibreDisque(QStringLiteral("Q:\\")), 0.0);  // no such drive
}

}  // namespace

// A box gives the reasons a technician meets in French, whatever the system's language; the log
// keeps the system's words, and what the box cannot put in French stays as it was.
TEST(UserReason, TheReasonsAStationMeetsAreFrenchInABox) {
    using Lib_Systeme::SystemErrorText;
    using Lib_Systeme::UserReason;
    // The logged texts are built with SystemErrorText, so the test feeds UserReason the very words
    // the log would hold. In the combined cases the added words and the system's reason are each
    // put in French: the addition may stand after the reason or before it. An error outside the
    // table, such as EIO, comes back unchanged, and an empty text stays empty.
    const struct {
        QString logged;
        const char* told;
    } cases[] = {
        {SystemErrorText(ENOSPC), "Le disque est plein"},
        {SystemErrorText(EDQUOT), "Le quota d'espace disque est atteint"},
        {SystemErrorText(EROFS), "Le disque est en lecture seule"},
        {SystemErrorText(EACCES), "Accès refusé"},
        {SystemErrorText(EPERM), "Opération non autorisée"},
        {SystemErrorText(ENOENT), "Dossier ou fichier introuvable"},
        {SystemErrorText(ENOTDIR), "Un élément du chemin n'est pas un dossier"},
        // What the settings layer adds to the system's words.
        {SystemErrorText(EACCES) + QStringLiteral(" (read-only file)"),
         "Accès refusé (fichier en lecture seule)"},
        {QStringLiteral("the damaged file could not be kept aside: ") + SystemErrorText(ENOSPC),
         "Le fichier endommagé n'a pas pu être mis de côté : Le disque est plein"},
        {SystemErrorText(EIO), "Input/output error"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        // The expected texts are read as UTF-8 for their accents, where the plain ASCII tables
        // above use fromLatin1.
        EXPECT_EQ(UserReason(c.logged), QString::fromUtf8(c.told)) << c.logged.toStdString();
    }
    // Pins the logged side to English, so that a translation slipping into SystemErrorText itself
    // would be noticed.
    EXPECT_EQ(SystemErrorText(ENOSPC), QStringLiteral("No space left on device"));
}
