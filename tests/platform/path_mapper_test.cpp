// The Windows-form path mapper on a real temporary root: drives, Z:, shares, names matched
// without case, new names kept as given, and the way back for paths from file dialogs.
#include "platform/paths/path_mapper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "support/temp_site.h"

namespace {

struct Row {
    const char* input;
    const char* expected;  // "<root>" and "<d>" stand for the site's root and drive D:'s target
};

class PathMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driveD_.isValid());
        ASSERT_TRUE(shareTarget_.isValid());
        MakeFile(site_.Root() + "/c/KX_Sons/Jingles/Intro.mp3");
        MakeFile(site_.Root() + QStringLiteral("/c/Été/Note.txt"));
        MakeFile(site_.Root() + "/unc/server/Sons/Titre.mp3");
        MakeFile(driveD_.path() + "/Music/Track.mp3");
        ASSERT_TRUE(QFile::link(driveD_.path(), site_.Root() + "/d"));
        ASSERT_TRUE(QDir().mkpath(site_.Root() + "/unc/nas"));
        ASSERT_TRUE(QFile::link(shareTarget_.path(), site_.Root() + "/unc/nas/Media"));
    }

    static void MakeFile(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString Expand(const char* text) const {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("<root>"), site_.Root())
            .replace(QStringLiteral("<d>"), driveD_.path())
            .replace(QStringLiteral("<share>"), shareTarget_.path());
    }

    // The root in Windows form on Z: ("Z:\tmp\xyz").
    QString RootOnZ() const { return "Z:" + QString(site_.Root()).replace('/', '\\'); }

    TempSite site_;
    QTemporaryDir driveD_;
    QTemporaryDir shareTarget_;
};

TEST_F(PathMapperTest, ToNativeMapsDrivesSharesAndMatchesExistingNamesWithoutCase) {
    const Row rows[] = {
        // Drive letters, in either case, with either separator.
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", "<root>/c/KX_Sons/Jingles/Intro.mp3"},
        {"c:\\kx_sons\\JINGLES\\intro.MP3", "<root>/c/KX_Sons/Jingles/Intro.mp3"},
        {"C:/kx_sons/jingles", "<root>/c/KX_Sons/Jingles"},
        {"C:\\kx_sons\\\\jingles", "<root>/c/KX_Sons/Jingles"},
        {"C:\\ÉTÉ\\note.TXT", "<root>/c/Été/Note.txt"},
        {"C:", "<root>/c"},
        {"C:\\", "<root>/c/"},
        {"C:kx_sons", "<root>/c/KX_Sons"},
        // A single leading backslash is on C:.
        {"\\kx_sons\\jingles\\", "<root>/c/KX_Sons/Jingles/"},
        // A drive folder that is a symbolic link.
        {"D:\\MUSIC\\track.mp3", "<root>/d/Music/Track.mp3"},
        {"d:\\", "<root>/d/"},
        // A missing component and everything after it are kept as given.
        {"C:\\KX_SONS\\Nouveau\\Fichier.TXT", "<root>/c/KX_Sons/Nouveau/Fichier.TXT"},
        {"C:\\kx_sons\\jingles\\New\\Intro.mp3", "<root>/c/KX_Sons/Jingles/New/Intro.mp3"},
        {"E:\\Archives\\x.txt", "<root>/e/Archives/x.txt"},
        // Trailing separators stay.
        {"C:\\kx_sons\\", "<root>/c/KX_Sons/"},
        {"C:\\kx_sons\\Neuf\\", "<root>/c/KX_Sons/Neuf/"},
        // Wildcards pass through unchanged; the folders before them are matched.
        {"C:\\kx_sons\\jingles\\*.mp3", "<root>/c/KX_Sons/Jingles/*.mp3"},
        {"C:\\kx_sons\\jingles\\intr?.mp3", "<root>/c/KX_Sons/Jingles/intr?.mp3"},
        {"C:\\kx_sons\\*\\intro.mp3", "<root>/c/KX_Sons/*/intro.mp3"},
        // Shares.
        {"\\\\SERVER\\sons\\titre.MP3", "<root>/unc/server/Sons/Titre.mp3"},
        {"\\\\server\\Sons\\", "<root>/unc/server/Sons/"},
        {"\\\\Other\\Share\\Dossier\\", "<root>/unc/Other/Share/Dossier/"},
        {"\\\\nas\\media\\", "<root>/unc/nas/Media/"},
        // Z: is the file-system root while the root has no z folder.
        {"Z:\\", "/"},
        {"Z:", "/"},
        {"z:\\KX7_Absent_Folder\\", "/KX7_Absent_Folder/"},
        // ".." never leaves its drive or share.
        {"C:\\kx_sons\\..\\..\\..\\etc\\passwd", "<root>/c/etc/passwd"},
        {"C:\\kx_sons\\.\\jingles\\..\\Jingles\\intro.mp3", "<root>/c/KX_Sons/Jingles/Intro.mp3"},
        {"\\\\server\\sons\\..\\..\\x", "<root>/unc/server/Sons/x"},
        // Relative paths stay relative; native paths stay as they are.
        {"Sous\\Dossier\\f.txt", "Sous/Dossier/f.txt"},
        {"..\\Haut\\", "../Haut/"},
        {"/already/native", "/already/native"},
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Paths::ToNative(QString::fromUtf8(row.input)), Expand(row.expected)) << row.input;
    }
}

// Two Windows paths that the mapping takes to one file have one key, whether the file is there or
// not; paths to different files have different keys.
TEST_F(PathMapperTest, TwoPathsToOneFileHaveOneKeyWhateverTheirLetters) {
    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    const Pair pairs[] = {
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", "c:\\kx_sons\\JINGLES\\intro.MP3", true},
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", "C:/KX_Sons//Jingles/./Intro.mp3", true},
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", "C:\\KX_Sons\\Autre\\..\\Jingles\\Intro.mp3", true},
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", "\\KX_Sons\\Jingles\\Intro.mp3", true},
        {"C:\\ÉTÉ\\note.TXT", "C:\\Été\\Note.txt", true},
        {"\\\\SERVER\\Sons\\Titre.mp3", "\\\\server\\sons\\titre.MP3", true},
        // A file that is not there yet is named without case too.
        {"C:\\Nouveau\\Fichier.TXT", "c:\\NOUVEAU\\fichier.txt", true},
        {"C:\\KX_Sons\\..\\..\\x.mp3", "C:\\x.mp3", true},
        {"C:\\KX_Sons\\a.mp3", "C:\\KX_Sons\\b.mp3", false},
        {"C:\\KX_Sons\\a.mp3", "D:\\KX_Sons\\a.mp3", false},
        {"\\\\server\\Sons\\a.mp3", "C:\\server\\Sons\\a.mp3", false},
        {"Sons\\a.mp3", "C:\\Sons\\a.mp3", false},
        {"C:\\KX_Sons\\Jingles", "C:\\KX_Sons\\Jingles\\", false},
        // A native path names its file as the file system does.
        {"/tmp/Sons/a.mp3", "/tmp/sons/a.mp3", false},
    };
    for (const Pair& pair : pairs) {
        const QString a = QString::fromUtf8(pair.a);
        const QString b = QString::fromUtf8(pair.b);
        EXPECT_EQ(Paths::SameFileKey(a) == Paths::SameFileKey(b), pair.same)
            << pair.a << " " << pair.b;
        // Where the file is there, the mapping does open the one file for both.
        if (pair.same && QFile::exists(Paths::ToNative(a))) {
            EXPECT_EQ(Paths::ToNative(a), Paths::ToNative(b)) << pair.a;
        }
    }
}

// A folder's names are kept between lookups while it stays the same: a name added, renamed or
// removed there since is seen by the next lookup all the same.
TEST_F(PathMapperTest, ANameChangedInAFolderListedBeforeIsMatchedAtOnce) {
    const QString folder = site_.Root() + "/c/KX_Sons/Jingles/";
    const QString windows = QStringLiteral("C:\\KX_Sons\\Jingles\\OUTRO.mp3");
    struct Step {
        const char* what;
        std::function<bool()> change;
        const char* found;
    };
    const Step steps[] = {
        {"created", [&] { return QFile(folder + "outro.mp3").open(QIODevice::WriteOnly); },
         "outro.mp3"},
        {"renamed", [&] { return QFile::rename(folder + "outro.mp3", folder + "Outro.MP3"); },
         "Outro.MP3"},
        {"removed", [&] { return QFile::remove(folder + "Outro.MP3"); }, "OUTRO.mp3"},
        {"created as asked", [&] { return QFile(folder + "OUTRO.mp3").open(QIODevice::WriteOnly); },
         "OUTRO.mp3"},
    };
    QString before = folder + "OUTRO.mp3";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Long enough for the folder's times to be trusted to say whether it changed.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_EQ(Paths::ToNative(windows), before);
        ASSERT_TRUE(step.change());
        before = folder + QLatin1String(step.found);
        Paths::MappedState state;
        EXPECT_EQ(Paths::ToNative(windows, &state), before);
        EXPECT_EQ(state.kind == Paths::MappedState::Kind::Missing, !QFileInfo::exists(before));
    }
}

// What the mapping tells of the path it gives, which a reader takes instead of a stat of its own:
// a stamp only from a stat of that very path, missing only when the name is nowhere under any case.
TEST_F(PathMapperTest, TheMappingTellsWhatItFoundOfThePathItGives) {
    using Kind = Paths::MappedState::Kind;
    const struct {
        const char* input;
        Kind kind;
    } rows[] = {
        {"C:\\KX_Sons\\Jingles\\Intro.mp3", Kind::Stamped},
        {"C:\\kx_sons\\JINGLES\\Intro.mp3", Kind::Stamped},
        {"C:\\KX_Sons\\Jingles\\intro.MP3", Kind::Unknown},
        {"C:\\KX_Sons\\Jingles\\Absent.mp3", Kind::Missing},
        {"C:\\KX_Sons\\Absent\\Intro.mp3", Kind::Missing},
        {"C:\\KX_Sons\\Jingles\\*.mp3", Kind::Unknown},
        {"C:\\KX_Sons\\Jingles\\Intro.mp3\\", Kind::Unknown},
        {"C:\\KX_Sons\\Jingles\\", Kind::Stamped},
    };
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass finds the folders' listings kept.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        for (const auto& row : rows) {
            Paths::MappedState state;
            const QString native = Paths::ToNative(row.input, &state);
            EXPECT_EQ(native, Paths::ToNative(row.input)) << row.input;
            EXPECT_EQ(state.kind, row.kind) << row.input << " pass " << pass;
            if (state.kind == Kind::Stamped) {
                Paths::FileStamp now;
                ASSERT_TRUE(Paths::StampOf(QFile::encodeName(native), &now));
                EXPECT_TRUE(state.stamp == now) << row.input;
            }
        }
    }
}

// Any thread may map a path: mappings made at once on several threads are those made alone, with
// more paths than the mapper keeps parsed, and names missing from a folder whose listing it keeps.
TEST_F(PathMapperTest, PathsMappedOnSeveralThreadsAtOnceAreMappedAsAlone) {
    QStringList paths{QStringLiteral("c:\\kx_sons\\jingles\\INTRO.mp3")};
    for (int i = 0; i < 24; ++i)
        paths.append(QStringLiteral("C:\\KX_Sons\\Jingles\\New%1.mp3").arg(i));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the folder's listing is kept
    QStringList alone;
    for (const QString& path : paths) alone.append(Paths::ToNative(path));
    std::atomic<int> different = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                for (qsizetype i = 0; i < paths.size(); ++i) {
                    if (Paths::ToNative(paths[i]) != alone[i]) ++different;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(different, 0);
    EXPECT_EQ(alone.first(), site_.Root() + "/c/KX_Sons/Jingles/Intro.mp3");
}

TEST_F(PathMapperTest, ZDriveMatchesNamesWithoutCaseFromTheFileSystemRoot) {
    EXPECT_EQ(Paths::ToNative(RootOnZ() + "\\C\\KX_SONS\\jingles\\"),
              site_.Root() + "/c/KX_Sons/Jingles/");
}

TEST_F(PathMapperTest, RelativePathsAreMatchedWithoutCaseFromTheCurrentFolder) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(site_.Root() + "/c"));
    EXPECT_EQ(Paths::ToNative("kx_sons\\JINGLES\\intro.mp3"), "KX_Sons/Jingles/Intro.mp3");
    EXPECT_EQ(Paths::ToNative("kx_sons\\Neuf\\"), "KX_Sons/Neuf/");
    QDir::setCurrent(previous);
}

TEST(PathMapper, SystemDriveFolderIsCreatedOnFirstUseOtherDrivesAndSharesAreNot) {
    TempSite site;
    ASSERT_FALSE(QFileInfo::exists(site.Root() + "/c"));
    EXPECT_EQ(Paths::ToNative("C:\\KX_Sons\\"), site.Root() + "/c/KX_Sons/");
    EXPECT_TRUE(QFileInfo(site.Root() + "/c").isDir());
    EXPECT_FALSE(QFileInfo::exists(site.Root() + "/c/KX_Sons"));

    EXPECT_EQ(Paths::ToNative("F:\\Data"), site.Root() + "/f/Data");
    EXPECT_EQ(Paths::ToNative("\\\\host\\share\\x"), site.Root() + "/unc/host/share/x");
    EXPECT_FALSE(QFileInfo::exists(site.Root() + "/f"));
    EXPECT_FALSE(QFileInfo::exists(site.Root() + "/unc"));
}

TEST(PathMapper, ZDriveIsTheRootsZFolderWhenThereIsOne) {
    TempSite site;
    // The file-system root until the folder is made, then the folder at once.
    EXPECT_EQ(Paths::ToNative("Z:\\KX7_Absent_Folder\\"), "/KX7_Absent_Folder/");
    ASSERT_TRUE(QDir().mkpath(site.Root() + "/z/Partage"));
    EXPECT_EQ(Paths::ToNative("Z:\\KX7_Absent_Folder\\"), site.Root() + "/z/KX7_Absent_Folder/");
    EXPECT_EQ(Paths::ToNative("Z:\\partage\\Neuf.txt"), site.Root() + "/z/Partage/Neuf.txt");
    EXPECT_EQ(Paths::ToNative("Z:\\"), site.Root() + "/z/");
    EXPECT_EQ(Paths::ToWindows(site.Root() + "/z/Partage/a.txt"), "Z:\\Partage\\a.txt");
    // A path outside every drive has no Windows form then.
    EXPECT_EQ(Paths::ToWindows("/usr/share"), "");
}

TEST_F(PathMapperTest, ToWindowsMapsDialogPathsBackToDrivesSharesAndZ) {
    const Row rows[] = {
        {"<root>/c", "C:\\"},
        {"<root>/c/", "C:\\"},
        {"<root>/c/KX_Sons", "C:\\KX_Sons"},
        {"<root>/c/KX_Sons/", "C:\\KX_Sons\\"},
        {"<root>/c/KX_Sons/Jingles/Intro.mp3", "C:\\KX_Sons\\Jingles\\Intro.mp3"},
        {"<root>/c/KX_Sons/../KX_Sons/x.txt", "C:\\KX_Sons\\x.txt"},
        {"<root>/e/Neuf", "E:\\Neuf"},
        {"<root>/unc/server/Sons/Titre.mp3", "\\\\server\\Sons\\Titre.mp3"},
        {"<root>/unc/server/Sons", "\\\\server\\Sons"},
        {"<root>/unc/server/Sons/", "\\\\server\\Sons\\"},
        // Paths under a symbolic link's target map back to its drive or share.
        {"<d>/Music/Track.mp3", "D:\\Music\\Track.mp3"},
        {"<d>", "D:\\"},
        {"<d>/Music/", "D:\\Music\\"},
        {"<share>/Emission.mp3", "\\\\nas\\Media\\Emission.mp3"},
        // Anything else is on Z:.
        {"/usr/share/doc", "Z:\\usr\\share\\doc"},
        {"/usr/share/", "Z:\\usr\\share\\"},
        {"/", "Z:\\"},
        // Relative paths stay relative.
        {"a/b.txt", "a\\b.txt"},
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Paths::ToWindows(Expand(row.input)), QString::fromUtf8(row.expected))
            << row.input;
    }
}

TEST_F(PathMapperTest, WindowsFormsOfExistingPathsSurviveARoundTrip) {
    for (const char* path : {"C:\\KX_Sons\\Jingles\\Intro.mp3", "C:\\KX_Sons\\", "C:\\",
                             "D:\\Music\\Track.mp3", "\\\\server\\Sons\\Titre.mp3"}) {
        EXPECT_EQ(Paths::ToWindows(Paths::ToNative(path)), path) << path;
    }
}

TEST(PathMapper, IsVolumeRootIsTrueForDriveRootsAndSharesOnly) {
    const struct {
        const char* path;
        bool expected;
    } rows[] = {
        {"C:\\", true},
        {"C:", true},
        {"c:/", true},
        {"\\\\host\\share", true},
        {"\\\\host\\share\\", true},
        {"\\\\host\\", true},
        {"\\\\host", true},
        {"C:\\x", false},
        {"C:\\x\\", false},
        {"\\\\host\\share\\x", false},
        {"\\\\host\\share\\x\\", false},
        {"\\\\", false},
        {"\\", false},
        {"", false},
        {"x", false},
        {"\\\\host\\\\share", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Paths::IsVolumeRoot(QString::fromUtf8(row.path)), row.expected) << row.path;
    }
}

TEST(PathMapper, RootComesFromTheEnvironmentAndIsKeptUntilReset) {
    const QByteArray saved = qgetenv("KX7_ROOT");
    // Paths mapped before are mapped anew on the new root (none of them is created).
    const char* const paths[] = {"D:\\KX7_Absent\\a.ini", "\\\\host\\share\\a.ini"};
    auto mapped = [&paths] {
        QStringList native;
        for (const char* path : paths) native.append(Paths::ToNative(path));
        return native;
    };
    qputenv("KX7_ROOT", "/tmp/kx7-first/");
    Paths::ResetRoot();
    EXPECT_EQ(Paths::Root(), "/tmp/kx7-first");
    EXPECT_EQ(mapped(), QStringList({"/tmp/kx7-first/d/KX7_Absent/a.ini",
                                     "/tmp/kx7-first/unc/host/share/a.ini"}));
    qputenv("KX7_ROOT", "/tmp/kx7-second");
    EXPECT_EQ(Paths::Root(), "/tmp/kx7-first");
    EXPECT_EQ(mapped().first(), "/tmp/kx7-first/d/KX7_Absent/a.ini");
    Paths::ResetRoot();
    EXPECT_EQ(Paths::Root(), "/tmp/kx7-second");
    EXPECT_EQ(mapped(), QStringList({"/tmp/kx7-second/d/KX7_Absent/a.ini",
                                     "/tmp/kx7-second/unc/host/share/a.ini"}));

    qunsetenv("KX7_ROOT");
    Paths::ResetRoot();
    EXPECT_EQ(Paths::Root(), QDir::homePath() + "/.local/share/kx7");

    if (saved.isEmpty()) {
        qunsetenv("KX7_ROOT");
    } else {
        qputenv("KX7_ROOT", saved);
    }
    Paths::ResetRoot();
}

}  // namespace
