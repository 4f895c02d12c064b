// Window positions saved and restored in twips in the positions file, on offscreen windows; a
// place that would leave any part of a window off the screen is brought whole onto it, logged.
#include "shell/window_positions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

#include "support/entry_traces.h"
#include "support/settings_folder_scope.h"
#include "support/temp_site.h"

namespace {

// A temporary site whose program folder is "C:\Ondivox" and whose settings folder is not yet
// computed.
class WindowPositions : public ::testing::Test {
protected:
    static QString Stored(const QString& key) { return SettingsFolderScope::Stored(key); }
    static void Store(const QString& key, const QString& value) {
        SettingsFolderScope::Store(key, value);
    }

    TempSite site_;
    SettingsFolderScope folder_;
};

// The height of the offscreen screen in twips.
int ScreenTwips() {
    return QGuiApplication::primaryScreen()->geometry().height() * TwipsPerPixel;
}

// The left edge, in twips, of a window of that width against the screen's right edge.
int RightEdgeTwips(int widthPx) {
    return (QGuiApplication::primaryScreen()->geometry().width() - widthPx) * TwipsPerPixel;
}

struct RestoreCase {
    const char* name;
    const char* left;  // nullptr: no key stored
    const char* top;
    int heightPx;
    int expectedLeft;  // twips; kRightEdge: against the screen's right edge
    int expectedTop;   // twips; kHalfScreen: half the screen's height; kBottomEdge: against it
    int widthPx = 300;
    bool keptWhole = false;  // moved (or narrowed) by the rule that keeps it whole, and logged
};
constexpr int kHalfScreen = INT32_MIN;
constexpr int kRightEdge = INT32_MIN + 1;
constexpr int kBottomEdge = INT32_MIN + 2;

class PositionRestore : public WindowPositions,
                        public ::testing::WithParamInterface<RestoreCase> {};

// The suite's rules first (a top below the screen goes to its middle, one far above to 0, a left
// far off to the left to 0), then the window is kept whole on the screen: on the offscreen
// platform's screen, 800 pixels wide and high.
TEST_P(PositionRestore, BringsTheWindowWholeOnScreen) {
    const RestoreCase& c = GetParam();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_LT(ScreenTwips(), 20000) << "the cases assume a screen less than 20000 twips high";
    if (c.left != nullptr) Store(QStringLiteral("FrmSetup_Left"), QString::fromLatin1(c.left));
    if (c.top != nullptr) Store(QStringLiteral("FrmSetup_Top"), QString::fromLatin1(c.top));
    QWidget window;
    window.setObjectName(QStringLiteral("FrmSetup"));
    window.resize(c.widthPx, c.heightPx);
    window.move(77, 55);
    QString suffix;

    Lib_Public::PositionFeuille(&window, suffix);

    const int widthPx = std::min(c.widthPx, screen.width());
    const int expectedLeft =
        c.expectedLeft == kRightEdge ? RightEdgeTwips(widthPx) : c.expectedLeft;
    const int expectedTop = c.expectedTop == kHalfScreen ? ScreenTwips() / 2
                            : c.expectedTop == kBottomEdge
                                ? ScreenTwips() - c.heightPx * TwipsPerPixel
                                : c.expectedTop;
    EXPECT_EQ(window.x() * TwipsPerPixel, expectedLeft);
    EXPECT_EQ(window.y() * TwipsPerPixel, expectedTop);
    EXPECT_EQ(window.size(), QSize(widthPx, c.heightPx));
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("Window FrmSetup: its place (")).size(),
              c.keptWhole ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionRestore,
    ::testing::Values(
        RestoreCase{"NothingStored", nullptr, nullptr, 200, 0, 0},
        RestoreCase{"Stored", "1500", "3000", 200, 1500, 3000},
        RestoreCase{"NotANumber", "abc", "", 200, 0, 0},
        RestoreCase{"NumberThenText", "1500px", "450 twips", 200, 1500, 450},
        RestoreCase{"BelowTheScreen", "0", "20000", 200, 0, kHalfScreen},
        // The options dialog's case: its middle is the screen's, its buttons far below it.
        RestoreCase{"FarBelowATallWindow", "0", "400000", 650, 0, kBottomEdge, 300, true},
        RestoreCase{"AcrossTheBottomEdge", "0", "10500", 200, 0, kBottomEdge, 300, true},
        RestoreCase{"AboveTheScreenOutOfReach", "0", "-3000", 133, 0, 0},  // 1995 twips high
        RestoreCase{"AboveTheScreenPartlyVisible", "0", "-3000", 267, 0, 0, 300, true},
        RestoreCase{"LeftPartlyOff", "-1500", "0", 200, 0, 0, 300, true},
        RestoreCase{"FarLeftOffEveryScreen", "-15000", "0", 200, 0, 0, 300, true},
        RestoreCase{"BeyondFarLeft", "-25000", "0", 200, 0, 0},
        RestoreCase{"FarRight", "99999999999", "1500", 200, kRightEdge, 1500, 300, true},
        RestoreCase{"WiderThanTheScreen", "1500", "1500", 200, 0, 1500, 1100, true},
        RestoreCase{"BeyondAnyNumber", "1e400", "-1e400", 200, kRightEdge, 0, 300, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the window's middle is the other's, to the pixel that halving an even size leaves.
::testing::AssertionResult CentredOn(const QWidget& window, const QWidget& other) {
    const QPoint gap = window.frameGeometry().center() - other.frameGeometry().center();
    if (std::abs(gap.x()) <= 1 && std::abs(gap.y()) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "off centre by " << gap.x() << ", " << gap.y();
}

// A window with no place of its own opens centred on its owner, or on the program's main window
// when it has no owner; a place of its own is kept.
TEST_F(WindowPositions, AWindowWithoutAPlaceOpensCentredOnTheMainWindow) {
    struct Case {
        const char* name;
        const char* left;  // nullptr: no key stored
        const char* top;
        bool owned;
        bool centred;
    };
    const Case cases[] = {
        {"nothing stored, owned", nullptr, nullptr, true, true},
        {"nothing stored, no owner", nullptr, nullptr, false, true},
        {"the old default corner stored", "0", "0", true, true},
        {"a place stored", "1500", "3000", true, false},
        {"a place at the left edge stored", "0", "3000", false, false},
    };
    QMainWindow main;
    main.setGeometry(120, 90, 700, 500);
    main.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("FrmChrono");
        Store(name + QStringLiteral("_Left"), c.left != nullptr ? c.left : "");
        Store(name + QStringLiteral("_Top"), c.top != nullptr ? c.top : "");
        QWidget window(c.owned ? &main : nullptr, Qt::Window);
        window.setObjectName(name);
        window.resize(240, 160);
        QString suffix;
        Lib_Public::PositionFeuille(&window, suffix);
        window.show();
        if (c.centred) {
            EXPECT_TRUE(CentredOn(window, main));
        } else {
            EXPECT_EQ(window.x() * TwipsPerPixel, QString::fromLatin1(c.left).toInt());
            EXPECT_EQ(window.y() * TwipsPerPixel, QString::fromLatin1(c.top).toInt());
        }
    }
}

// A window loaded before its owner shows (the options dialog, loaded at start-up) and one that
// takes its size after loading (the picture window) are centred when they are first shown.
TEST_F(WindowPositions, CentringIsDoneAgainWhenTheWindowFirstShows) {
    QMainWindow main;
    QWidget window(&main, Qt::Window);
    window.setObjectName(QStringLiteral("FrmSetup"));
    window.resize(200, 100);
    QString suffix;
    Lib_Public::PositionFeuille(&window, suffix);
    main.setGeometry(300, 200, 600, 400);
    main.show();
    window.resize(320, 240);
    window.show();
    EXPECT_TRUE(CentredOn(window, main));

    // Once shown, the window keeps the place the user gives it.
    window.hide();
    window.move(10, 20);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(10, 20));
}

// A window that takes its size after its place was restored (the picture window) is kept whole
// once shown; one that cannot be sized and is taller than the screen keeps its top-left corner
// on it.
TEST_F(WindowPositions, AWindowIsKeptWholeOnceShownWithItsFinalSize) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QSize finalSize;
        bool fixed;
        QPoint expected;  // the frame's top-left corner once shown
    };
    const Case cases[] = {
        {"grown after its place was restored", {300, 500}, false, {1500 / TwipsPerPixel, -1}},
        {"fixed and taller than the screen", {300, screen.height() + 100}, true, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(QStringLiteral("FrmPicture_Left"), QStringLiteral("1500"));
        Store(QStringLiteral("FrmPicture_Top"),
              QString::number((screen.height() - 250) * TwipsPerPixel));
        QWidget window;
        window.setObjectName(QStringLiteral("FrmPicture"));
        window.resize(200, 200);
        QString suffix;
        Lib_Public::PositionFeuille(&window, suffix);
        if (c.fixed) {
            window.setFixedSize(c.finalSize);
        } else {
            window.resize(c.finalSize);
        }
        window.show();
        QCoreApplication::processEvents();
        const QRect frame = window.frameGeometry();
        const int expectedY =
            c.expected.y() < 0 ? screen.bottom() + 1 - frame.height() : c.expected.y();
        EXPECT_EQ(frame.y(), expectedY);
        if (c.fixed) {
            EXPECT_EQ(window.size(), c.finalSize) << "a window that cannot be sized keeps its size";
        } else {
            EXPECT_TRUE(screen.contains(frame));
            EXPECT_EQ(frame.x(), c.expected.x());
        }
    }
}

TEST_F(WindowPositions, SavedPositionIsRestoredUnderTheWindowsName) {
    QWidget closed;
    closed.setObjectName(QStringLiteral("FrmChrono"));
    closed.move(40, 60);
    QString suffix;
    Lib_Public::PositionFeuilleSauvegarde(&closed, suffix);
    EXPECT_EQ(Stored(QStringLiteral("FrmChrono_Left")), QStringLiteral("600"));
    EXPECT_EQ(Stored(QStringLiteral("FrmChrono_Top")), QStringLiteral("900"));

    QWidget opened;
    opened.setObjectName(QStringLiteral("FrmChrono"));
    Lib_Public::PositionFeuille(&opened, suffix);
    EXPECT_EQ(opened.pos(), QPoint(40, 60));
}

TEST_F(WindowPositions, SuffixIsJoinedWithAnUnderscoreForTheCaller) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmNote"));
    window.move(10, 20);
    QString suffix = QStringLiteral("Nuit");
    Lib_Public::PositionFeuilleSauvegarde(&window, suffix);
    EXPECT_EQ(suffix, QStringLiteral("_Nuit"));
    EXPECT_EQ(Stored(QStringLiteral("FrmNote_Left_Nuit")), QStringLiteral("150"));
    EXPECT_EQ(Stored(QStringLiteral("FrmNote_Top_Nuit")), QStringLiteral("300"));
    EXPECT_TRUE(Stored(QStringLiteral("FrmNote_Left")).isEmpty());
}

TEST_F(WindowPositions, WindowNotInItsNormalStateKeepsItsLastNormalPosition) {
    Store(QStringLiteral("FrmVideo_Left"), QStringLiteral("600"));
    Store(QStringLiteral("FrmVideo_Top"), QStringLiteral("900"));
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        QWidget window;
        window.setObjectName(QStringLiteral("FrmVideo"));
        window.move(200, 300);
        window.setWindowState(state);
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(&window, suffix);
        EXPECT_EQ(Stored(QStringLiteral("FrmVideo_Left")), QStringLiteral("600")) << state;
        EXPECT_EQ(Stored(QStringLiteral("FrmVideo_Top")), QStringLiteral("900")) << state;
    }
}

TEST_F(WindowPositions, MissingWindowIsReported) {
    QString suffix;
    Lib_Public::PositionFeuille(nullptr, suffix);
    Lib_Public::PositionFeuilleSauvegarde(nullptr, suffix);
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("Err: 91")).size(), 2);
}

TEST_F(WindowPositions, EntryTraces) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmSetup"));
    QString suffix;
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Lib_Public:PositionFeuille", [&] { Lib_Public::PositionFeuille(&window, suffix); }},
        {"Lib_Public:PositionFeuilleSauvegarde",
         [&] { Lib_Public::PositionFeuilleSauvegarde(&window, suffix); }},
    };
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QLatin1String(c.label), c.call);
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
