// The real program started on a damaged positions file (a size below zero, a place far off every
// screen, the options dialog's top far below the screen): each window opens whole on the screen,
// the main window at least at its design size, says so in the daily log, and the place it saves
// at its close is that one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>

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

TEST(DamagedPositions, TheWindowsOpenWholeOnTheScreenAtLeastAtTheirDesignSize) {
    struct Case {
        const char* name;
        const char* file;
        // The damaged entry as the daily log names it, and what it says of it.
        const char* entry;
        const char* logged;
    };
    const Case cases[] = {
        {"a width below zero, a top far below",
         "[FrmPos]\r\nFrm_Main_Left=0\r\nFrm_Main_Top=99999999999\r\nFrm_Main_Width=-500\r\n"
         "Frm_Main_Height=3000\r\nFrm_Main_WindowState=0\r\nFrmSetup_Top=400000\r\n",
         "its saved size (width -495, height 3000)", "is below its design size"},
        {"a left far to the right, no height",
         "[FrmPos]\r\nFrm_Main_Left=99999999999\r\nFrm_Main_Top=600\r\nFrm_Main_Width=9000\r\n"
         "Frm_Main_Height=0\r\nFrm_Main_WindowState=0\r\nFrmSetup_Top=400000\r\n",
         "its place (left 15000000, top 600,", "is not whole on the screen"},
    };
    // The program's offscreen screen is this test's.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The main window's design size, and the options dialog's height at the least (its client
    // area), in pixels.
    const QSize design(10800 / TwipsPerPixel, 8100 / TwipsPerPixel);
    constexpr int kSetupHeightAtLeast = 8790 / TwipsPerPixel;
    constexpr int kFrameAllowance = 40;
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
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << ", " << placed.y() << " "
                                             << placed.width() << " x " << placed.height();
        // No larger than the screen allows, its frame included.
        EXPECT_GE(placed.width(), std::min(design.width(), screen.width() - kFrameAllowance));
        EXPECT_GE(placed.height(), std::min(design.height(), screen.height() - kFrameAllowance));
        // Once: the place the program then takes is its own, and a second look at it once the
        // window is shown with its frame tells that place, not the damaged one.
        const QStringList told =
            DayLogLines(site.Root()).filter(QStringLiteral("Window Frm_Main: "));
        EXPECT_EQ(
            told.filter(QString::fromLatin1(c.entry)).filter(QString::fromLatin1(c.logged)).size(),
            1)
            << told.join(u'\n').toStdString();
        // The options dialog, loaded hidden, keeps and saves a place where it stands whole.
        const int setupTop = Saved("FrmSetup_Top") / TwipsPerPixel;
        EXPECT_GE(setupTop, 0);
        EXPECT_LE(setupTop + kSetupHeightAtLeast, screen.height()) << setupTop;
    }
}

}  // namespace
