// The real program started on a damaged positions file (a size below any window's, a place far
// off every screen): the main window opens on the screen at a size it can be used at, says so in
// the daily log, and the place it saves at its close is that one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>

#include "core/settings_files.h"
#include "database/empty_base.h"
#include "program_copy.h"
#include "support/site_run.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
// A ceiling on a program that hangs in its close: it ends within a second or two.
constexpr int kEndBoundMs = 60000;

// The program runs from the build tree: its settings live in the development folder.
const QString kPositions =
    QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\KX7_Zunder_Positions.Ini");

int Saved(const char* key) {
    return IniValue(kPositions, QStringLiteral("FrmPos"), QString::fromLatin1(key)).toInt();
}

TEST(DamagedPositions, TheMainWindowOpensOnTheScreenAtAUsableSize) {
    struct Case {
        const char* name;
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"a width below zero, a top far below",
         "[FrmPos]\r\nFrm_Main_Left=0\r\nFrm_Main_Top=99999999999\r\nFrm_Main_Width=-5\r\n"
         "Frm_Main_Height=6000\r\nFrm_Main_WindowState=0\r\n",
         "is below its minimum"},
        {"a left far to the right, no height",
         "[FrmPos]\r\nFrm_Main_Left=99999999999\r\nFrm_Main_Top=600\r\nFrm_Main_Width=9000\r\n"
         "Frm_Main_Height=0\r\nFrm_Main_WindowState=0\r\n",
         "lies outside every screen"},
    };
    // The program's offscreen screen is this test's.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempSite site;
        ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
        WriteBytes(site.Native(kPositions), c.file);
        QTemporaryDir runtime;
        ProgramCopy program(ProgramEnvironment(site, runtime.path()), {});
        ASSERT_TRUE(program.Says(QStringLiteral("runs without a display"), kStartBoundMs))
            << program.Output().toStdString();
        program.Process().terminate();
        ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();

        const QRect placed(
            Saved("Frm_Main_Left") / TwipsPerPixel, Saved("Frm_Main_Top") / TwipsPerPixel,
            Saved("Frm_Main_Width") / TwipsPerPixel, Saved("Frm_Main_Height") / TwipsPerPixel);
        EXPECT_TRUE(screen.contains(placed.topLeft())) << placed.x() << ", " << placed.y();
        EXPECT_GE(placed.width(), 160);
        EXPECT_GE(placed.height(), 40);
        EXPECT_EQ(DayLogLines(site.Root())
                      .filter(QStringLiteral("Window Frm_Main: its saved "))
                      .filter(QString::fromLatin1(c.logged))
                      .size(),
                  1);
    }
}

}  // namespace
