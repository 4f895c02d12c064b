// The spreadsheet grid control of the Bya and Music Story tabs: a SpreadModel (all its operations,
// called directly on the grid) shown in a QTableWidget, with a tab strip of sheets and a header
// that paints one caption over equal neighbours. The grid is display-only: the user edits no cell.
#pragma once

#include <QHeaderView>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include "platform/grid/spread_model.h"

class QTabBar;
class QTableWidget;

namespace Grid {

// The column header: a run of adjacent equal captions is painted as one caption over the visible
// sections of the run.
class MergedHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit MergedHeader(QWidget* parent = nullptr);
    void SetGroups(std::vector<HeaderGroup> groups);  // columns numbered from 1
    // The lines drawn on the right and lower edges of each caption (invalid: the style's own).
    void SetEdgeColor(const QColor& colour);
    QColor EdgeColor() const { return edge_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::vector<HeaderGroup> groups_;
    QColor edge_;
};

// Events, raised synchronously on the GUI thread. A click on a cell of another row raises
// MouseDown, LeaveRow, MouseUp and Click in this order; an arrow key that moves to another row
// raises LeaveRow alone; a click on a sheet's tab raises SheetChanged. A double-click raises
// DblClick after the events of its first click. Changes made by the
// program raise none of them. Rows and columns are numbered as in the model (header: 0).
class SpreadGrid : public QWidget, public SpreadModel {
    Q_OBJECT

public:
    explicit SpreadGrid(QWidget* parent = nullptr);

    // Twips per screen pixel, the one factor between the layouts' twips and the screen (15 at
    // 96 dots per inch). Column widths go characters -> twips (ColWidthToTwips) -> pixels.
    void SetTwipsPerPixel(int twips);
    int TwipsPerPixel() const { return twipsPerPixel_; }
    // The grid's width in twips.
    int WidthTwips() const;

    // Look.
    void SetOutsideColor(const QColor& colour);  // the area outside the cells
    // Rows without a colour of their own alternate between these two back colours, their texts
    // in the two text colours (invalid colours: off).
    void SetAlternateRowColors(const QColor& odd, const QColor& even,
                               const QColor& oddText = QColor(), const QColor& evenText = QColor());
    void SetRowMode(bool rowMode);  // the current row highlighted as a whole
    void SetScrollBars(bool both);
    void SetUserResizeCols(bool allowed);
    void SetUserResizeRows(bool allowed);
    void SetCursorPicture(const QPixmap& picture);  // a null picture gives the arrow
    // The pointer over the drag-and-drop area of the selection, its outline a few pixels either
    // side; a null picture leaves the cells' pointer there too.
    void SetDragPicture(const QPixmap& picture);
    const QPixmap& DragPicture() const { return dragPicture_; }
    void SetHeaderEdgeColor(const QColor& colour);
    void SetSingleBorder(bool border);
    void SetGridLineColor(const QColor& colour);

    // The current row of the view (0 when none).
    int ActiveRow() const;
    // The first data row shown at the top, and scrolling so that row comes to the top (as near
    // as the last rows allow).
    int TopRow() const;
    void SetTopRow(int row);
    // Shows the shown sheet as the model holds it now (the grid otherwise catches up once the
    // event loop runs, and not while repainting is suspended).
    void Refresh();

    QTableWidget* Table() const { return table_; }
    MergedHeader* Header() const { return header_; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void LeaveRow(int row, int newRow);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void SheetChanged(int oldSheet, int newSheet);

protected:
    void Changed(int sheet) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleRefresh();
    void FillCells(int rows, int cols);
    int TwipsToPixels(int twips) const;
    // Whether a point of the view's viewport lies on the outline of the selected block.
    bool OnSelectionOutline(QPoint pos) const;
    void FollowPointer(QPoint pos);

    QTableWidget* table_ = nullptr;
    MergedHeader* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    int twipsPerPixel_ = 15;
    QColor odd_, even_, oddText_, evenText_;
    QPixmap cursorPicture_;
    QPixmap dragPicture_;
    bool refreshPosted_ = false;
    bool refreshing_ = false;
    int headerPressed_ = -1;
    QPoint headerPressPos_;
};

}  // namespace Grid
