// The grid widget's events under real mouse clicks and key presses: the order the window handlers
// rely on, and no events for the program's own changes.
#include "platform/grid/spread_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

using namespace Grid;

namespace {

// Holds a shown grid of two sheets, its first filled with 5 rows of 3 cells, and writes its
// signals as short words into one list. A single list for the different signals lets a test
// compare their order as well as their number.
class SpreadGridTest : public ::testing::Test {
protected:
    // The signals are connected last, after the cells are filled and the view refreshed, so
    // nothing raised by the preparation gets into the list and a test starts with it empty.
    void SetUp() override {
        grid.SetSheetCount(2);
        grid.SetColCount(3);
        grid.SetRowCount(5);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 3; ++c)
                grid.SetCellText(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
        grid.resize(500, 300);
        grid.show();
        // Clicks are aimed at positions taken from the laid out widget, so the window has to be on
        // the screen first. A failure here is fatal, and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.Refresh();
        QObject::connect(&grid, &SpreadGrid::MouseDown, [this] { events << "down"; });
        QObject::connect(&grid, &SpreadGrid::MouseUp, [this] { events << "up"; });
        // The second number of this signal is the row the user arrives at: a click on row 3 gives
        // "row 3".
        QObject::connect(&grid, &SpreadGrid::LeaveRow,
                         [this](int, int row) { events << QStringLiteral("row %1").arg(row); });
        QObject::connect(&grid, &SpreadGrid::Click, [this](int col, int row) {
            events << QStringLiteral("click %1,%2").arg(col).arg(row);
        });
        QObject::connect(&grid, &SpreadGrid::SheetChanged, [this](int, int sheet) {
            events << QStringLiteral("sheet %1").arg(sheet);
        });
    }

    // The grid counts columns and rows from 1 and the Qt model from 0, so column 2, row 3 is
    // index(2, 1). visualRect answers in viewport coordinates, which is why the viewport gets the
    // click and not the table.
    void ClickCell(int col, int row) {
        QTableWidget* table = grid.Table();
        const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    SpreadGrid grid;
    QStringList events;
};

}  // namespace

TEST_F(SpreadGridTest, AClickOnAnotherRowRaisesDownRowChangeUpAndClick) {
    ClickCell(2, 3);
    EXPECT_EQ(events, (QStringList{"down", "row 3", "up", "click 2,3"}));

    events.clear();
    ClickCell(1, 3);  // the same row: no row change
    EXPECT_EQ(events, (QStringList{"down", "up", "click 1,3"}));
}

// The keys start from row 2: Down arrives at row 3 and is told once, while Right changes the
// column alone and is not told. No mouse event may appear for either.
TEST_F(SpreadGridTest, AnArrowKeyRaisesOnlyTheRowChange) {
    ClickCell(1, 2);
    events.clear();
    QTest::keyClick(grid.Table(), Qt::Key_Down);
    QTest::keyClick(grid.Table(), Qt::Key_Right);  // same row
    EXPECT_EQ(events, (QStringList{"row 3"}));
    EXPECT_EQ(grid.ActiveRow(), 3);
}

// Section 1 of the header is column 2. Its click is told with row 0, and without a row change,
// since the header is not a row the selection can move to.
TEST_F(SpreadGridTest, AClickOnAHeaderCellIsRowZero) {
    QHeaderView* header = grid.Table()->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(events, (QStringList{"down", "up", "click 2,0"}));
}

TEST_F(SpreadGridTest, TheUserChangesTheSheetTheProgramRaisesNothing) {
    auto* tabs = grid.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(events, (QStringList{"sheet 2"}));
    EXPECT_EQ(grid.ActiveSheet(), 2);

    events.clear();
    // The same kinds of change as a user's, a sheet and a selection on another row, but made by
    // calls. The tab index checked at the end shows that the sheet did change, so the silence is
    // not that of a call without effect.
    grid.SetActiveSheet(1);
    grid.SetCellText(1, 1, "changed");
    grid.SetSelection(1, 4, 3, 4);
    grid.Refresh();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(SpreadGridTest, RepaintingWaitsWhileSuspended) {
    grid.SetRedraw(false);
    grid.SetCellText(1, 1, "later");
    // Running the event loop gives a waiting repaint its chance. Without it the old text would
    // prove nothing, as the view might just not have been updated yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Table()->item(0, 0)->text(), "1.1");
    grid.SetRedraw(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Table()->item(0, 0)->text(), "later");
}

TEST_F(SpreadGridTest, TheViewShowsSpansMergesHiddenColumnsAndWidths) {
    grid.SetTwipsPerPixel(15);
    // A character counts 120 twips, so 6 of them make 720, and at 15 twips a pixel the column
    // becomes 48 pixels wide.
    grid.SetColWidth(1, 6);  // 720 twips
    grid.SetCol(3), grid.SetColHidden(true);
    // The setters act on the working row and column, so these must be chosen first. Column 1 then
    // merges equal neighbours: rows 1 and 2 both hold "1.1" and become one cell of two rows.
    grid.SetRow(kAll), grid.SetCol(1), grid.SetColMerge(MergeMode::Always);
    grid.SetCellText(1, 2, "1.1");
    // Nine rows are asked for from row 3, but the sheet ends at row 5, so the table shows a span
    // of three.
    grid.AddCellSpan(2, 3, 1, 9);
    for (int c = 1; c <= 3; ++c) grid.SetCellText(c, 0, c == 1 ? "Id" : "Son");
    grid.SetHeaderMerge(true);
    grid.Refresh();
    QTableWidget* table = grid.Table();
    EXPECT_EQ(table->rowSpan(0, 0), 2);
    EXPECT_EQ(table->rowSpan(2, 1), 3);
    EXPECT_TRUE(table->isColumnHidden(2));
    EXPECT_EQ(table->columnWidth(0), 48);
    EXPECT_FALSE(grid.grab().isNull());  // paints the merged header over a hidden column
}

TEST_F(SpreadGridTest, ADoubleClickFollowsItsClickOnCellsAndHeaders) {
    QObject::connect(&grid, &SpreadGrid::DblClick, [this](int col, int row) {
        events << QStringLiteral("double %1,%2").arg(col).arg(row);
    });
    QTableWidget* table = grid.Table();
    const QRect cell = table->visualRect(table->model()->index(3, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The first click has already moved the selection to row 4, and its events are dropped here.
    // The double click is then looked for with contains, so other events it brings along do not
    // matter.
    events.clear();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(events.contains("double 2,4")) << events.join(u'|').toStdString();

    events.clear();
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(2) + 2, header->height() / 2));
    EXPECT_TRUE(events.contains("double 3,0")) << events.join(u'|').toStdString();
}

TEST_F(SpreadGridTest, TopRowScrollsTheRowToTheTopAsFarAsTheRowsAllow) {
    grid.SetRowCount(60);
    for (int r = 1; r <= 60; ++r) grid.SetCellText(1, r, QString::number(r));
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetTopRow(20);  // shows the rows not shown yet first
    EXPECT_EQ(grid.TopRow(), 20);
    // Scrolling ends once the last row is in view at the bottom, so the top row stops somewhere
    // between 20 and 60. Where exactly depends on the row heights and the window, hence the two
    // bounds.
    grid.SetTopRow(60);  // the last row cannot come to the top
    EXPECT_GT(grid.TopRow(), 20);
    EXPECT_LT(grid.TopRow(), 60);
    grid.SetTopRow(0);  // out of range: stays
    EXPECT_GT(grid.TopRow(), 20);
}

namespace {

// The pointer the viewport shows after the mouse moved to pos, no button held.
QCursor PointerAt(SpreadGrid& grid, QPoint pos) {
    QWidget* viewport = grid.Table()->viewport();
    // The event is sent straight to the viewport and handled before sendEvent returns, so the
    // cursor can be read at once, and the desktop's real pointer plays no part.
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    return viewport->cursor();
}

}  // namespace

TEST_F(SpreadGridTest, OnTheSelectionsOutlineThePointerIsTheDragPicture) {
    QPixmap picture(24, 24);
    picture.fill(Qt::magenta);
    grid.SetDragPicture(picture);
    grid.SetSelection(1, 2, 3, 2);
    grid.Refresh();
    QTableWidget* table = grid.Table();
    const int x = table->columnViewportPosition(1) + 5;
    const int top = table->rowViewportPosition(1);
    const int bottom = top + table->rowHeight(1) - 1;

    // The outline can be caught a little outside the block too: on its top pixel row, 2 pixels
    // below its last one and 3 above its first.
    for (const QPoint pos : {QPoint(x, top), QPoint(x, bottom + 2), QPoint(x, top - 3)}) {
        const QCursor pointer = PointerAt(grid, pos);
        EXPECT_EQ(pointer.shape(), Qt::BitmapCursor) << pos.y();
        EXPECT_EQ(pointer.pixmap().toImage(), picture.toImage()) << pos.y();
    }
    // Inside the block and away from it: the cells' arrow.
    const int middle = (top + bottom) / 2;
    EXPECT_EQ(PointerAt(grid, QPoint(x, middle)).shape(), Qt::ArrowCursor);
    EXPECT_EQ(PointerAt(grid, QPoint(x, table->rowViewportPosition(3) + 6)).shape(),
              Qt::ArrowCursor);

    // A null picture turns the drag pointer off, even on the outline where it showed before.
    grid.SetDragPicture(QPixmap());
    EXPECT_EQ(PointerAt(grid, QPoint(x, top)).shape(), Qt::ArrowCursor);
}

TEST_F(SpreadGridTest, OnlyTheCellsThatAskForItWrapTheirText) {
    const QString longText = QStringLiteral("one two three four five six seven eight nine");
    grid.SetColWidth(1, 8);
    grid.SetColWidth(2, 8);
    grid.SetCellText(1, 1, longText);
    grid.SetCellText(2, 2, longText);
    grid.SetRow(kAll), grid.SetCol(2), grid.SetWordWrap(true);
    // Row 1 has the long text in the unwrapped column, row 2 in the wrapped one, and row 3 short
    // texts alone. Row 3 therefore gives the height of one line to measure the others by.
    for (int r = 1; r <= 3; ++r) grid.SetRowHeight(r, kFitText);
    grid.Refresh();
    QTableWidget* table = grid.Table();
    EXPECT_EQ(table->rowHeight(0), table->rowHeight(2))
        << "an unwrapped long text stays on one line";
    EXPECT_GT(table->rowHeight(1), 2 * table->rowHeight(2));
    // The table's own switch would wrap the cells of both columns, so it has to stay off while
    // column 2 wraps.
    EXPECT_FALSE(table->wordWrap());
}

TEST_F(SpreadGridTest, TheHeaderEdgesTakeTheirColourAtTheEndsOfEachCaption) {
    grid.SetCellText(1, 0, "Son");
    grid.SetCellText(2, 0, "Son");
    grid.SetCellText(3, 0, "Id");
    grid.SetHeaderMerge(true);
    grid.SetHeaderEdgeColor(Qt::red);
    grid.Refresh();
    QHeaderView* header = grid.Table()->horizontalHeader();
    const QImage image = header->viewport()->grab().toImage();
    // The last pixel column of a section, at half the header's height, where the line between two
    // captions is drawn. Sections 0 and 1 share "Son", so no line may cut between them.
    const auto rightEdge = [&](int section) {
        return image.pixelColor(
            header->sectionViewportPosition(section) + header->sectionSize(section) - 1,
            header->height() / 2);
    };
    EXPECT_NE(rightEdge(0), QColor(Qt::red)) << "inside the merged caption";
    EXPECT_EQ(rightEdge(1), QColor(Qt::red));
    EXPECT_EQ(rightEdge(2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(header->sectionViewportPosition(2) + 4, header->height() - 1),
              QColor(Qt::red));
}

TEST_F(SpreadGridTest, TheGridLinesTakeTheLastColourGiven) {
    QTableWidget* table = grid.Table();
    const auto lineColour = [&] {
        const QImage image = table->viewport()->grab().toImage();
        return image.pixelColor(table->columnViewportPosition(0) + table->columnWidth(0) - 1,
                                table->rowViewportPosition(1) + table->rowHeight(1) / 2);
    };
    // A colour given twice, a change, and a return to an earlier colour: each step must show in
    // the picture, so neither the first colour nor a repeated one may stick.
    const QColor sequence[] = {Qt::red, Qt::red, Qt::blue, Qt::blue, Qt::red};
    for (const QColor& colour : sequence) {
        grid.SetGridLineColor(colour);
        EXPECT_EQ(lineColour(), colour);
    }
}
