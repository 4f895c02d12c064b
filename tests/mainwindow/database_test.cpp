// Opening and closing a base's database as a whole: every file of the list is opened for the
// base's stations and closed again; opening an open base closes it first; a base without a
// station opens nothing yet counts as open; a file alone keeps the base's flag as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "database/db_files.h"
#include "state/db_state.h"
#include "support/demo_site.h"
#include "support/small_disk.h"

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

// A full disk under the base at start: the user is asked once, and the files of the base that it
// keeps closed are each logged, not asked about one by one.
TEST(BaseDatabase, AFullDiskAtStartIsSaidOnce) {
    DemoSite demo;
    const QString native = demo.base.site.Native(EmptyBaseSite::kDataFolder);
    QTemporaryDir aside;
    const QStringList names = QDir(native).entryList(QDir::Files);
    for (const QString& name : names) {
        ASSERT_TRUE(QFile::copy(native + u'/' + name, aside.filePath(name)));
    }
    SmallDisk disk(native, 4096);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    for (const QString& name : names) {
        ASSERT_TRUE(QFile::copy(aside.filePath(name), native + u'/' + name));
    }
    ASSERT_TRUE(disk.Fill());
    std::vector<MsgBox::Request> boxes;
    BoxAnswererScope answerer([&](const MsgBox::Request& request) {
        boxes.push_back(request);
        return request.buttons == MsgBox::Buttons::YesNoCancel
                   ? MsgBox::Answer::No
                   : MsgBox::DefaultAnswer(request.buttons);
    });
    demo.Start();

    ASSERT_EQ(boxes.size(), 1u) << boxes.back().text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(
        QStringLiteral("FQDB000.bt6' : le disque qui le contient est plein (statut 18)")))
        << boxes[0].text.toStdString();
    const QStringList log = demo.DailyLogLines();
    int onDisk = 0;
    for (int16_t file : Frm_Main::BaseFileList()) {
        const QString name = Lib_Data_BTrieve::NomFichierBTR(file, 0);
        if (!names.contains(name, Qt::CaseInsensitive)) continue;
        ++onDisk;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(log.filter(QStringLiteral("Err: Database file not opened, its disk is full: ") +
                             EmptyBaseSite::kDataFolder + name)
                      .size(),
                  1);
    }
    EXPECT_GT(onDisk, 10);
    EXPECT_FALSE(DemoSite::AnyBaseFileOpen());
    EXPECT_TRUE(Db.DiskFullToldFolder.isEmpty()) << "the start's rule ends with the start";
}

}  // namespace
