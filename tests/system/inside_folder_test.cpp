// Where a mix may be saved: inside the podcast work folder the driver named, whatever the case of
// the names, and never out of it by "..", by a look-alike folder or through a link.
#include "system/inside_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/temp_site.h"

namespace {

struct TargetCase {
    const char* target;
    const char* folder;
    bool inside;
};

class SaveTargetTest : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override {
        QDir().mkpath(site_.Root() + QStringLiteral("/c/Podcast/Montage"));
        QDir().mkpath(site_.Root() + QStringLiteral("/c/Elsewhere"));
        QFile::link(site_.Root() + QStringLiteral("/c/Elsewhere"),
                    site_.Root() + QStringLiteral("/c/Podcast/Link"));
    }
    TempSite site_;
};

TEST_P(SaveTargetTest, AcceptsOnlyTargetsInsideTheWorkFolder) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(
        Lib_Systeme::InsideWorkFolder(QString::fromUtf8(c.target), QString::fromUtf8(c.folder)),
        c.inside)
        << c.target << " in " << c.folder;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveTargetTest,
    ::testing::Values(TargetCase{"C:\\Podcast\\Montage\\Montage_1.mp3", "C:\\Podcast\\", true},
                      TargetCase{"c:\\PODCAST\\montage\\Montage_1.mp3", "C:\\Podcast\\", true},
                      TargetCase{"C:\\Podcast\\New\\Montage_1.mp3", "C:\\Podcast", true},
                      TargetCase{"C:\\Podcast\\Montage\\..\\Montage_1.mp3", "C:\\Podcast\\", true},
                      TargetCase{"C:\\Podcast\\..\\Montage_1.mp3", "C:\\Podcast\\", false},
                      TargetCase{"C:\\Podcast\\Montage\\..\\..\\Elsewhere\\x.mp3", "C:\\Podcast\\",
                                 false},
                      TargetCase{"C:\\Podcast2\\x.mp3", "C:\\Podcast\\", false},
                      TargetCase{"D:\\Podcast\\x.mp3", "C:\\Podcast\\", false},
                      TargetCase{"C:\\Podcast\\", "C:\\Podcast\\", false},
                      TargetCase{"C:\\Podcast\\Link\\x.mp3", "C:\\Podcast\\", false},
                      TargetCase{"Podcast\\x.mp3", "C:\\Podcast\\", false},
                      TargetCase{"C:\\Podcast\\x.mp3", "", false},
                      TargetCase{"C:\\Podcast\\x.mp3", "   ", false},
                      TargetCase{"", "C:\\Podcast\\", false}));

}  // namespace
