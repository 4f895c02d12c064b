// The window helpers: the busy pointer, and top-most windows put above the others and stepped
// back around a dialog box, on real offscreen windows.
#include "shell/window_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "support/temp_site.h"

namespace {

// Checks the window helpers of Lib_Public and ShellWindows by reading back flags, geometry and
// properties of real widgets. AfficherAuDessus sets the stays-on-top flag for -1, clears it for 0
// and keeps the state in the window's Tag property. AfficherMessageBoxOuInputBox works on the
// windows so marked: -1 steps the visible ones back before a dialog box and 0 raises them
// afterwards. A missing window is expected as a line in the site's log.
bool OnTop(const QWidget& window) {
    return window.windowFlags() & Qt::WindowStaysOnTopHint;
}
// "1" means top-most, "0" released and "-1" stepped back for a dialog box; a window without the
// property gives an empty string.
QString Tag(const QWidget& window) {
    return window.property("Tag").toString();
}

class WindowTest : public ::testing::Test {
protected:
    // A visible window of its own size and place.
    static void ShowAt(QWidget& window) {
        window.setGeometry(40, 50, 300, 200);
        window.show();
    }
    TempSite site_;
};

TEST_F(WindowTest, AfficherAuDessusPutsAboveAndBackKeepingPlaceAndSize) {
    QWidget window;
    ShowAt(window);
    const QRect geometry = window.geometry();

    Lib_Public::AfficherAuDessus(&window, -1);
    EXPECT_TRUE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("1"));
    // Qt hides a visible window when its flags are changed, so the helper has to show it again
    // without losing its place.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);

    Lib_Public::AfficherAuDessus(&window, 0);
    EXPECT_FALSE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("0"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), geometry);
}

TEST_F(WindowTest, AfficherAuDessusLeavesHiddenWindowHidden) {
    QWidget window;
    Lib_Public::AfficherAuDessus(&window, -1);
    EXPECT_TRUE(OnTop(window));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowTest, AfficherAuDessusWithOtherValueChangesNothing) {
    QWidget window;
    ShowAt(window);
    // A mark unlike the helper's own, so that a write made for a value other than -1 or 0 would be
    // seen.
    window.setProperty("Tag", QStringLiteral("x"));
    Lib_Public::AfficherAuDessus(&window, 1);
    EXPECT_FALSE(OnTop(window));
    EXPECT_EQ(Tag(window), QStringLiteral("x"));
}

TEST_F(WindowTest, MissingWindowIsReported) {
    struct Case {
        const char* label;
        void (*call)();
    };
    const Case cases[] = {
        {"Lib_Public:AfficherAuDessus", [] { Lib_Public::AfficherAuDessus(nullptr, -1); }},
        {"Lib_Public:SablierOn", [] { Lib_Public::SablierOn(nullptr); }},
        {"Lib_Public:SablierOff", [] { Lib_Public::SablierOff(nullptr); }},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_FALSE(site_.LogLinesWith(QLatin1String(c.label)).isEmpty()) << c.label;
    }
}

TEST_F(WindowTest, SablierShowsBusyPointerAfterPendingEventsAndRestoresDefault) {
    QWidget window;
    ShowAt(window);
    bool pendingRan = false;
    // A zero timer fires only when events are processed. No event loop runs in the test, so a true
    // flag proves that SablierOn processed them itself.
    QTimer::singleShot(0, &window, [&pendingRan] { pendingRan = true; });

    Lib_Public::SablierOn(&window);
    EXPECT_TRUE(pendingRan);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);

    Lib_Public::SablierOff(&window);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowTest, DialogBoxStepsVisibleTopMostWindowsBackThenRaisesThem) {
    QWidget shown;
    ShowAt(shown);
    Lib_Public::AfficherAuDessus(&shown, -1);
    QWidget hidden;
    Lib_Public::AfficherAuDessus(&hidden, -1);
    QWidget plain;
    ShowAt(plain);

    Lib_Public::AfficherMessageBoxOuInputBox(-1);
    EXPECT_FALSE(OnTop(shown));
    // The "-1" tells the later raise which windows to put back; the hidden one was not stepped
    // back and keeps its "1".
    EXPECT_EQ(Tag(shown), QStringLiteral("-1"));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(OnTop(hidden));
    EXPECT_EQ(Tag(hidden), QStringLiteral("1"));
    EXPECT_FALSE(OnTop(plain));
    // isValid tells a property that was never set from an empty one: a window that did not go
    // through AfficherAuDessus gets no Tag.
    EXPECT_FALSE(plain.property("Tag").isValid());

    Lib_Public::AfficherMessageBoxOuInputBox(0);
    EXPECT_TRUE(OnTop(shown));
    EXPECT_EQ(Tag(shown), QStringLiteral("1"));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(OnTop(hidden));
    EXPECT_EQ(Tag(hidden), QStringLiteral("1"));
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(plain.property("Tag").isValid());
}

TEST_F(WindowTest, RaiseWithoutStepBackChangesNothing) {
    QWidget top;
    ShowAt(top);
    Lib_Public::AfficherAuDessus(&top, -1);
    QWidget released;
    ShowAt(released);
    Lib_Public::AfficherAuDessus(&released, 0);

    // Neither window carries "-1" here, so the raise must pass over both the top-most "1" and the
    // released "0".
    Lib_Public::AfficherMessageBoxOuInputBox(0);
    EXPECT_TRUE(OnTop(top));
    EXPECT_EQ(Tag(top), QStringLiteral("1"));
    EXPECT_FALSE(OnTop(released));
    EXPECT_EQ(Tag(released), QStringLiteral("0"));
}

// A caption shown whole before its field: a field that leaves room keeps its place; one that
// would hide the caption's end moves past it, keeping its right edge; one too narrow for that
// keeps some width, and the caption moves back.
TEST(CaptionBeforeField, IsShownWholeAndTheFieldKeepsItsRightEdge) {
    struct Case {
        const char* caption;
        int fieldLeft;  // -1: right at the caption's end
        int fieldWidth;
        bool fieldMoves;
        bool captionMoves;
    };
    const Case cases[] = {
        {"Recherche", 200, 100, false, false},
        {"Recherche dans la liste", 60, 240, true, false},
        {"Recherche dans la liste", -1, 40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget window;
        auto* caption = new QLabel(QString::fromUtf8(c.caption), &window);
        caption->move(8, 10);
        caption->adjustSize();
        auto* field = new QLineEdit(&window);
        // QRect::right() is left plus width minus one, so one more is the first free pixel: a
        // caption at 8 and 90 wide ends at 97, and the field starts at 98.
        const int fieldLeft = c.fieldLeft >= 0 ? c.fieldLeft : caption->geometry().right() + 1;
        field->setGeometry(fieldLeft, 6, c.fieldWidth, 22);
        const int right = field->geometry().right();

        ShellWindows::PlaceCaptionBefore(caption, field);

        EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        EXPECT_LT(caption->geometry().right(), field->geometry().left());
        // In the second case the edge is 60 + 240 - 1 = 299, so a field pushed to the right must
        // lose as much width as it moves.
        EXPECT_EQ(field->geometry().right(), right);
        EXPECT_EQ(field->x() != fieldLeft, c.fieldMoves);
        EXPECT_EQ(caption->x() != 8, c.captionMoves);

        // A sheet that gives the caption another font: placed again, from the design places.
        caption->setStyleSheet(QStringLiteral("font-size: 20pt"));
        // Applies the sheet's font now; processing events then lets what it set off run before the
        // places are checked.
        caption->ensurePolished();
        QCoreApplication::processEvents();
        EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        EXPECT_LT(caption->geometry().right(), field->geometry().left());
        EXPECT_EQ(field->geometry().right(), right);
    }
}

TEST(EmptyListNotice, ShowsOnlyWhileTheListHoldsNoRows) {
    QListWidget list;
    list.resize(200, 150);
    QLabel* notice = ShellWindows::ShowWhenEmpty(&list, QStringLiteral("Aucun artiste"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Aucun artiste"));
    // isHidden reads the notice's own state; isVisible would be false here in either case, since
    // the list has not been shown.
    EXPECT_FALSE(notice->isHidden());
    list.addItem(QStringLiteral("Alpha"));
    EXPECT_TRUE(notice->isHidden());
    // addItem inserts a row while clear resets the model. These are different model signals, and
    // the notice has to follow both.
    list.clear();
    EXPECT_FALSE(notice->isHidden());
    list.resize(300, 220);
    // A hidden widget gets its resize event when it is shown, so the geometry is compared after
    // this.
    list.show();
    EXPECT_EQ(notice->geometry(), list.viewport()->rect());
}

}  // namespace
