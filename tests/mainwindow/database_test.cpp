// Opening and closing a base's database as a whole: every file of the list is opened for the
// base's stations and closed again; opening an open base closes it first; a base without a
// station opens nothing yet counts as open; a file alone keeps the base's flag as it was.
#include <gtest/gtest.h>

#include "state/db_state.h"
#include "support/demo_site.h"

namespace {

bool AllOpen(int16_t station, bool open) {
    for (int16_t file : Frm_Main::BaseFileList()) {
        if (Db.DbFileOpen[0][size_t(station)][size_t(file)] != open) return false;
    }
    return true;
}

TEST(BaseDatabase, OpensEveryFileOfTheListAndClosesThemAgain) {
    DemoSite demo;
    Frm_Main window;

    window.PervasiveOuvertureFichiers(0, 1, 1, -1);
    EXPECT_TRUE(window.BaseFilesOpen(0));
    EXPECT_TRUE(AllOpen(1, true));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'|').toStdString();

    window.PervasiveOuvertureFichiers(0, 1, 1, -1);
    const QStringList log = demo.base.site.LogLines();
    EXPECT_EQ(log.filter("Pervasive Files: Opened").size(), 2);
    EXPECT_EQ(log.filter("Pervasive Files: Closed").size(), 1);
    EXPECT_TRUE(AllOpen(1, true));

    window.PervasiveFermetureFichiers(0, 1, 1, -1);
    EXPECT_FALSE(window.BaseFilesOpen(0));
    EXPECT_TRUE(AllOpen(1, false));
}

TEST(BaseDatabase, ABaseWithoutAStationOpensNothingYetCountsAsOpen) {
    DemoSite demo;
    Frm_Main window;
    window.PervasiveOuvertureFichiers(1, 1, 0, -1);
    EXPECT_TRUE(window.BaseFilesOpen(1));
    EXPECT_EQ(demo.base.site.LogLinesWith("Pervasive Files: Opened").size(), 1);
    for (const auto& station : Db.DbFileOpen[1]) {
        for (bool open : station) EXPECT_FALSE(open);
    }
}

TEST(BaseDatabase, OneFileAloneLeavesTheBaseFlag) {
    DemoSite demo;
    Frm_Main window;
    window.PervasiveOuvertureFichiers(0, 1, 1, 22);
    EXPECT_TRUE(Db.DbFileOpen[0][1][22]);
    EXPECT_FALSE(window.BaseFilesOpen(0));
    EXPECT_EQ(demo.base.site.LogLinesWith("Pervasive File: 22: Opened").size(), 1);
    window.PervasiveFermetureFichiers(0, 1, 1, 22);
    EXPECT_FALSE(Db.DbFileOpen[0][1][22]);
    EXPECT_EQ(demo.base.site.LogLinesWith("Pervasive File: 22: Closed").size(), 1);
}

}  // namespace
