// Where a mix may be saved and which sound file a command may upload: inside the station folder
// named, whatever the case of the names, and never out of it by "..", by a look-alike folder or
// through a link (of a folder or of the file itself, dangling or not).
#include "system/inside_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/temp_site.h"

namespace {

// Each row runs as its own test on a newly built site, so the order of rows carries no meaning and
// one row cannot spoil another.
struct TargetCase {
    const char* name;
    // Windows paths go to the call as written. A native path needs the marker, because the site's
    // root is known only at run time.
    const char* target;  // "{root}" stands for the site's native root
    const char* folder;
    bool inside;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TargetCase. Without it a failing row is shown as raw bytes instead of its name.
void PrintTo(const TargetCase& c, std::ostream* out) {
    *out << c.name;
}

class InsideFolderTest : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override {
        const QString c = site_.Root() + QStringLiteral("/c");
        // The real folders come first, since each link below is created inside one of them. A
        // fatal failure here or in the loop keeps the test body from running on a half-built tree.
        ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("/Podcast/Montage")));
        ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("/Elsewhere")));
        WriteBytes(c + QStringLiteral("/Podcast/Montage/Existing.mp3"), "inside");
        WriteBytes(c + QStringLiteral("/Elsewhere/secret.mp3"), "outside");
        // A target with "{c}" becomes absolute; the others are stored as written and count from
        // the folder holding the link. From Podcast/Montage, "../../Elsewhere/secret.mp3" climbs
        // two levels to c and ends in Elsewhere. The files new.mp3 and Missing.mp3 are never
        // created, so their links dangle, and Loop.mp3 names itself and never resolves.
        const struct {
            const char* to;
            const char* link;
        } links[] = {
            {"{c}/Elsewhere", "Podcast/Link"},
            {"{c}/Elsewhere/secret.mp3", "Podcast/Montage/ToSecret.mp3"},
            {"../../Elsewhere/secret.mp3", "Podcast/Montage/RelativeToSecret.mp3"},
            {"{c}/Elsewhere/new.mp3", "Podcast/Montage/Dangling.mp3"},
            {"Existing.mp3", "Podcast/Montage/Alias.mp3"},
            {"Missing.mp3", "Podcast/Montage/DanglingInside.mp3"},
            {"Loop.mp3", "Podcast/Loop.mp3"},
        };
        for (const auto& l : links) {
            const QString to = QString::fromUtf8(l.to).replace(QStringLiteral("{c}"), c);
            ASSERT_TRUE(QFile::link(to, c + u'/' + QString::fromUtf8(l.link))) << l.link;
        }
    }
    TempSite site_;
};

// The answer must follow the links as the system does, not the text of the path. In the "{root}"
// row, Link leads to c/Elsewhere, so its ".." is c and x.mp3 lands beside Podcast: outside.
// Collapsing "Link/.." as text first would give c/Podcast/x.mp3 and wrongly answer inside.
TEST_P(InsideFolderTest, AcceptsOnlyTargetsThatResolveInsideTheFolder) {
    const TargetCase& c = GetParam();
    const QString target =
        QString::fromUtf8(c.target).replace(QStringLiteral("{root}"), site_.Root());
    EXPECT_EQ(Lib_Systeme::InsideWorkFolder(target, QString::fromUtf8(c.folder)), c.inside)
        << c.name << ": " << target.toStdString() << " in " << c.folder;
}

// The folder is given both with and without its last backslash, and both forms must work.
// "C:\Podcast2" guards the comparison: it begins with the text "C:\Podcast", so a match on the
// prefix alone would accept it. No name generator is passed, so the tests are numbered by position
// and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Targets, InsideFolderTest,
    ::testing::Values(
        TargetCase{"a plain file inside", "C:\\Podcast\\Montage\\Existing.mp3", "C:\\Podcast\\",
                   true},
        TargetCase{"a new file", "C:\\Podcast\\Montage\\Montage_1.mp3", "C:\\Podcast\\", true},
        TargetCase{"names without case", "c:\\PODCAST\\montage\\Montage_1.mp3", "C:\\Podcast\\",
                   true},
        TargetCase{"a new file under a new sub-folder", "C:\\Podcast\\New\\Montage_1.mp3",
                   "C:\\Podcast", true},
        TargetCase{"\"..\" staying inside", "C:\\Podcast\\Montage\\..\\Montage_1.mp3",
                   "C:\\Podcast\\", true},
        TargetCase{"a link inside to a file inside", "C:\\Podcast\\Montage\\Alias.mp3",
                   "C:\\Podcast\\", true},
        TargetCase{"a dangling link inside pointing inside",
                   "C:\\Podcast\\Montage\\DanglingInside.mp3", "C:\\Podcast\\", true},
        TargetCase{"\"..\" climbing out", "C:\\Podcast\\..\\Montage_1.mp3", "C:\\Podcast\\", false},
        TargetCase{"\"..\" climbing out into another folder",
                   "C:\\Podcast\\Montage\\..\\..\\Elsewhere\\x.mp3", "C:\\Podcast\\", false},
        TargetCase{"a look-alike folder", "C:\\Podcast2\\x.mp3", "C:\\Podcast\\", false},
        TargetCase{"another drive", "D:\\Podcast\\x.mp3", "C:\\Podcast\\", false},
        TargetCase{"the folder itself", "C:\\Podcast\\", "C:\\Podcast\\", false},
        TargetCase{"a link inside to a file outside", "C:\\Podcast\\Montage\\ToSecret.mp3",
                   "C:\\Podcast\\", false},
        TargetCase{"a relative link inside to a file outside",
                   "C:\\Podcast\\Montage\\RelativeToSecret.mp3", "C:\\Podcast\\", false},
        TargetCase{"a dangling link inside pointing outside", "C:\\Podcast\\Montage\\Dangling.mp3",
                   "C:\\Podcast\\", false},
        TargetCase{"a link folder inside pointing outside", "C:\\Podcast\\Link\\x.mp3",
                   "C:\\Podcast\\", false},
        TargetCase{"a file through a link folder pointing outside", "C:\\Podcast\\Link\\secret.mp3",
                   "C:\\Podcast\\", false},
        TargetCase{"\"..\" taken after the link folder, as the system takes it",
                   "{root}/c/Podcast/Link/../x.mp3", "C:\\Podcast\\", false},
        TargetCase{"a loop of links", "C:\\Podcast\\Loop.mp3", "C:\\Podcast\\", false},
        TargetCase{"a relative path", "Podcast\\x.mp3", "C:\\Podcast\\", false},
        TargetCase{"no folder", "C:\\Podcast\\x.mp3", "", false},
        TargetCase{"a blank folder", "C:\\Podcast\\x.mp3", "   ", false},
        TargetCase{"no target", "", "C:\\Podcast\\", false}));

}  // namespace
