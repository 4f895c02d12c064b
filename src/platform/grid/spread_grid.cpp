// The grid widget: shows the model's shown sheet in a QTableWidget and turns the view's mouse,
// key and tab events into the grid's events, in the order the window handlers rely on.
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Grid {

namespace {

// FillCells writes these roles and CellDelegate reads them. In the check and picture roles an
// invalid QVariant means that the cell is of another kind, so an unticked check box has to be
// stored as 0 and not left empty.
constexpr int kCheckRole = Qt::UserRole + 1;    // check box cells: 0 or 1
constexpr int kPictureRole = Qt::UserRole + 2;  // picture cells: the QImage
constexpr int kRatioRole = Qt::UserRole + 3;    // picture cells: keep proportions
constexpr int kWrapRole = Qt::UserRole + 4;     // the text goes on over more lines

// How far either side of the selection's outline the pointer shows the drag picture, in pixels.
constexpr int kDragEdgePixels = 3;

// Check boxes are drawn centred and cannot be toggled; pictures fill their cell. Only the cells
// whose style asks for it wrap their text, whatever the view's own switch.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view measures a wrapped text against its column only when its own switch is on: a
    // cell that wraps is measured against its column here.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Without a table view there is no column to measure against, so the plain hint has to do.
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        if (view == nullptr || !index.data(kWrapRole).toBool())
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem measured = option;
        // The grid line takes one pixel of the column: with the grid shown, a column of 80 pixels
        // leaves 79 for the text. Measured against 80, a line that just fits there could break
        // when drawn and need a row higher than the hint.
        const int width = view->columnWidth(index.column()) - (view->showGrid() ? 1 : 0);
        // A hidden column reports width 0, which less the grid line would be -1; the lower bounds
        // keep the rectangle valid.
        measured.rect = QRect(0, 0, std::max(width, 1), std::max(option.rect.height(), 1));
        return QStyledItemDelegate::sizeHint(measured, index);
    }

protected:
    // The base class calls this for its painting as well as for its size hint, so the text is
    // drawn and measured under the same wrapping. The else branch matters too: it takes out the
    // flag that the view's own switch may have put in.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kWrapRole).toBool())
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }

public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class goes first, with the background, the selection and any text; the check
        // box or picture is then laid over them.
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant check = index.data(kCheckRole);
        if (check.isValid()) {
            QStyleOptionButton box;
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            // The style may place the indicator anywhere within its own option, so its centre is
            // taken off the cell's centre to cancel that offset. An indicator of 13 by 13 at (0,
            // 0) has its centre at (6, 6); in a cell centred on (50, 10) it is drawn from (44, 4).
            const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
            box.rect = QRect(option.rect.center() - indicator.center(), indicator.size());
            box.state =
                QStyle::State_Enabled | (check.toInt() ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        }
        const QVariant picture = index.data(kPictureRole);
        if (picture.isValid()) {
            const QImage image = picture.value<QImage>();
            if (image.isNull()) return;
            QRect target = option.rect;
            // With proportions kept, the picture is scaled to the largest size that fits and
            // centred: 200 by 100 in a cell of 50 by 50 becomes 50 by 25, with the cell's
            // background above and below it. Otherwise it is stretched over the whole cell.
            if (index.data(kRatioRole).toBool()) {
                const QSize size = image.size().scaled(target.size(), Qt::KeepAspectRatio);
                target = QRect(target.center() - QPoint(size.width() / 2, size.height() / 2), size);
            }
            painter->drawImage(target, image);
        }
    }
};

// The cell type gives a default that the style's own hAlign overrides: a Number goes right, unless
// its style says Left. Vertically a cell sits at the top unless vCentre is set.
Qt::Alignment AlignmentOf(const Style& style) {
    const CellType type = style.type.value_or(CellType::Static);
    HAlign h = HAlign::Left;
    if (type == CellType::Number || type == CellType::Percent) h = HAlign::Right;
    if (type == CellType::CheckBox || type == CellType::Picture) h = HAlign::Centre;
    h = style.hAlign.value_or(h);
    Qt::Alignment align = h == HAlign::Left    ? Qt::AlignLeft
                          : h == HAlign::Right ? Qt::AlignRight
                                               : Qt::AlignHCenter;
    return align | (style.vCentre.value_or(false) ? Qt::AlignVCenter : Qt::AlignTop);
}

}  // namespace

MergedHeader::MergedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// The groups count columns from 1, as the model does, while Qt counts header sections from 0;
// paintSection converts between the two.
void MergedHeader::SetGroups(std::vector<HeaderGroup> groups) {
    groups_ = std::move(groups);
    viewport()->update();
}

// An invalid colour turns the edge lines off and leaves the style's own drawing.
void MergedHeader::SetEdgeColor(const QColor& colour) {
    edge_ = colour;
    viewport()->update();
}

void MergedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int col = logicalIndex + 1;
    // The first group that covers the column wins, so where groups overlap their order decides.
    const auto group = std::find_if(groups_.begin(), groups_.end(), [&](const HeaderGroup& g) {
        return col >= g.first && col <= g.last;
    });
    // The edges are drawn over what the style drew; a caption over several sections has them
    // only at its own ends.
    const auto drawEdges = [&](const QRect& caption) {
        if (!edge_.isValid()) return;
        painter->save();
        // The clip holds the lines to the section being painted. A caption's right edge lies
        // outside all but the last section of its run, so it shows up there alone.
        painter->setClipRect(rect);
        painter->setPen(edge_);
        painter->drawLine(caption.topRight(), caption.bottomRight());
        painter->drawLine(caption.bottomLeft(), caption.bottomRight());
        painter->restore();
    };
    if (group == groups_.end()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        drawEdges(rect);
        return;
    }
    // Every section of the run paints its own slice of the one caption over the run.
    int left = rect.left(), right = rect.right();
    // Hidden sections and columns past the header's count add nothing to the caption's width. For
    // a run of columns 2 to 4 with column 3 hidden, column 2 at pixel 50 and widths of 50, the
    // caption covers 50 to 149 and its text is centred over both visible sections.
    for (int c = group->first; c <= group->last; ++c) {
        if (c - 1 >= count() || isSectionHidden(c - 1)) continue;
        const int pos = sectionViewportPosition(c - 1);
        left = std::min(left, pos);
        right = std::max(right, pos + sectionSize(c - 1) - 1);
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(left, rect.top()), QPoint(right, rect.bottom()));
    option.section = logicalIndex;
    option.text = group->text;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    // Qt paints section by section, so the whole caption is drawn each time but cut to this
    // section; without the clip it would paint over its neighbours.
    painter->save();
    painter->setClipRect(rect);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
    drawEdges(option.rect);
}

// Builds the view, connects it and ends with a first Refresh. The connections exist by then, so
// the handlers for row, tab and width changes rely on refreshing_ to ignore what that fill sets
// off.
SpreadGrid::SpreadGrid(QWidget* parent) : QWidget(parent) {
    table_ = new QTableWidget(this);
    header_ = new MergedHeader(table_);
    table_->setHorizontalHeader(header_);
    // Clickable sections would select a whole column or row on a press. Clicks on headers are
    // worked out in eventFilter instead.
    header_->setSectionsClickable(false);
    table_->verticalHeader()->setSectionsClickable(false);
    // The view does not take ownership of a delegate; the table as its parent is what frees it.
    table_->setItemDelegate(new CellDelegate(table_));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A text wider than its cell is cut at the cell's edge, never shortened with an ellipsis:
    // a right-aligned number keeps its last digits.
    table_->setTextElideMode(Qt::ElideNone);
    table_->setWordWrap(false);
    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_);
    layout->addWidget(tabs_);

    // A scroll area gets its mouse events on its viewport, so the filters go on the viewports of
    // the table and of both headers, not on the widgets themselves.
    table_->viewport()->installEventFilter(this);
    // The pointer follows the selection's outline without a button held.
    table_->viewport()->setMouseTracking(true);
    header_->viewport()->installEventFilter(this);
    table_->verticalHeader()->viewport()->installEventFilter(this);

    // Moves within a row are dropped, and so is the loss of the current cell when the table
    // empties (row -1). Rows are passed on counted from 1, so a first move into row 3, with no
    // current cell before it, gives LeaveRow(0, 3).
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (refreshing_ || row < 0 || row == previousRow) return;
                emit LeaveRow(previousRow + 1, row + 1);
            });
    connect(table_, &QTableWidget::clicked, this,
            [this](const QModelIndex& index) { emit Click(index.column() + 1, index.row() + 1); });
    connect(table_, &QTableWidget::doubleClicked, this, [this](const QModelIndex& index) {
        emit DblClick(index.column() + 1, index.row() + 1);
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (refreshing_ || index < 0) return;
        // The old sheet has to be read before SetActiveSheet replaces it, as the event reports
        // both.
        const int old = ActiveSheet();
        SetActiveSheet(index + 1);
        emit SheetChanged(old, ActiveSheet());
    });
    // Widths the user drags are the columns' widths from then on.
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Refresh sets the widths itself; without this guard each of them would be written back to
        // the model after its rounding to pixels.
        if (refreshing_) return;
        // SetColWidth acts on the working sheet, which need not be the one on show. It is switched
        // for the write and put back, so that code halfway through another sheet is not disturbed.
        const int work = Sheet();
        SetSheet(ActiveSheet());
        SetColWidth(logical + 1, double(size * twipsPerPixel_) / kTwipsPerChar);
        SetSheet(work);
    });
    Refresh();
}

// The value divides in TwipsToPixels, hence the lower bound of 1.
void SpreadGrid::SetTwipsPerPixel(int twips) {
    twipsPerPixel_ = std::max(twips, 1);
    ScheduleRefresh();
}

int SpreadGrid::WidthTwips() const {
    return width() * twipsPerPixel_;
}

int SpreadGrid::TwipsToPixels(int twips) const {
    // Half a pixel is added before the division so that sizes from 0 up round to the nearest
    // pixel: at 15 twips a pixel, 100 twips give 107 / 15 = 7 and 97 give 104 / 15 = 6.
    return (twips + twipsPerPixel_ / 2) / twipsPerPixel_;
}

// Base is also what shows through a cell for which neither its style nor its row sets a colour
// (see FillCells).
void SpreadGrid::SetOutsideColor(const QColor& colour) {
    QPalette palette = table_->palette();
    palette.setColor(QPalette::Base, colour);
    table_->setPalette(palette);
}

// Row 1 counts as odd. An invalid colour is allowed and leaves those rows without one; the colours
// reach the cells at the next Refresh.
void SpreadGrid::SetAlternateRowColors(const QColor& odd, const QColor& even, const QColor& oddText,
                                       const QColor& evenText) {
    odd_ = odd;
    even_ = even;
    oddText_ = oddText;
    evenText_ = evenText;
    ScheduleRefresh();
}

void SpreadGrid::SetRowMode(bool rowMode) {
    table_->setSelectionBehavior(rowMode ? QAbstractItemView::SelectRows
                                         : QAbstractItemView::SelectItems);
}

void SpreadGrid::SetScrollBars(bool both) {
    const auto policy = both ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    table_->setHorizontalScrollBarPolicy(policy);
    table_->setVerticalScrollBarPolicy(policy);
}

// Fixed stops the user's dragging but not setColumnWidth, so Refresh can still set the widths in
// either mode.
void SpreadGrid::SetUserResizeCols(bool allowed) {
    header_->setSectionResizeMode(allowed ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void SpreadGrid::SetUserResizeRows(bool allowed) {
    table_->verticalHeader()->setSectionResizeMode(allowed ? QHeaderView::Interactive
                                                           : QHeaderView::Fixed);
}

// The cursor changes at once; from the next mouse move on, FollowPointer chooses it again from the
// stored picture.
void SpreadGrid::SetCursorPicture(const QPixmap& picture) {
    cursorPicture_ = picture;
    if (picture.isNull())
        table_->viewport()->setCursor(Qt::ArrowCursor);
    else
        table_->viewport()->setCursor(QCursor(picture));
}

// Merely stored: FollowPointer reads it at each move, and a null picture turns the outline's
// pointer off.
void SpreadGrid::SetDragPicture(const QPixmap& picture) {
    dragPicture_ = picture;
}

void SpreadGrid::SetHeaderEdgeColor(const QColor& colour) {
    header_->SetEdgeColor(colour);
}

bool SpreadGrid::OnSelectionOutline(QPoint pos) const {
    for (const QTableWidgetSelectionRange& range : table_->selectedRanges()) {
        int left = -1, right = -1;
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            if (table_->isColumnHidden(c)) continue;
            const int x = table_->columnViewportPosition(c);
            if (left < 0) left = x;
            right = x + table_->columnWidth(c) - 1;
        }
        if (left < 0) continue;
        const int top = table_->rowViewportPosition(range.topRow());
        const int bottom = table_->rowViewportPosition(range.bottomRow()) +
                           table_->rowHeight(range.bottomRow()) - 1;
        const QRect block(QPoint(left, top), QPoint(right, bottom));
        // The outline is a ring around the block's border. For a block from 100 to 199 across and
        // 20 to 39 down, outer is 97 to 202 by 17 to 42 and inner 103 to 196 by 23 to 36: (101,
        // 30) lies on the outline, (110, 30) inside it.
        const QRect outer =
            block.adjusted(-kDragEdgePixels, -kDragEdgePixels, kDragEdgePixels, kDragEdgePixels);
        const QRect inner =
            block.adjusted(kDragEdgePixels, kDragEdgePixels, -kDragEdgePixels, -kDragEdgePixels);
        if (outer.contains(pos) && !inner.contains(pos)) return true;
    }
    return false;
}

// The drag picture on the outline goes before the grid's own pointer, and that before the arrow.
void SpreadGrid::FollowPointer(QPoint pos) {
    QWidget* viewport = table_->viewport();
    if (!dragPicture_.isNull() && OnSelectionOutline(pos))
        viewport->setCursor(QCursor(dragPicture_));
    else if (!cursorPicture_.isNull())
        viewport->setCursor(QCursor(cursorPicture_));
    else
        viewport->setCursor(Qt::ArrowCursor);
}

// The line colour is only reachable through a style sheet. Setting the same sheet again would
// still make Qt restyle the whole table, as the start-up's second grid set-up did.
void SpreadGrid::SetGridLineColor(const QColor& colour) {
    // name() gives the colour as #rrggbb without its alpha, so colours that differ in alpha alone
    // make the same sheet and cause no restyling.
    const QString sheet = QStringLiteral("QTableWidget { gridline-color: %1; }").arg(colour.name());
    if (table_->styleSheet() != sheet) table_->setStyleSheet(sheet);
}

void SpreadGrid::SetSingleBorder(bool border) {
    table_->setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
}

// Rows count from 1 here; 0 means that there is no current row.
int SpreadGrid::ActiveRow() const {
    return table_->currentRow() + 1;
}

// 0 when no row lies at the top of the viewport, as in an empty table.
int SpreadGrid::TopRow() const {
    return table_->rowAt(0) + 1;
}

void SpreadGrid::SetTopRow(int row) {
    // Cell writes not yet shown would move the row under the scroll.
    if (refreshPosted_ && Redraw()) Refresh();
    // Checked after the catch-up above, because the row asked for may be among those it has just
    // added.
    if (row < 1 || row > table_->rowCount()) return;
    // The scroll range follows the row count only once the view has laid its rows out.
    table_->doItemsLayout();
    table_->scrollTo(table_->model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// Sheet 0 stands for a change that concerns whichever sheet is on show; changes to a sheet out of
// view need no refresh.
void SpreadGrid::Changed(int sheet) {
    if (sheet == 0 || sheet == ActiveSheet()) ScheduleRefresh();
}

void SpreadGrid::ScheduleRefresh() {
    if (refreshPosted_) return;
    refreshPosted_ = true;
    // One catch-up for a whole burst of cell writes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before Refresh, so that a change made from here on posts a turn of its own.
            // With Redraw() off the turn passes without a refresh, but the flag is free again for
            // the next change.
            refreshPosted_ = false;
            if (Redraw()) Refresh();
        },
        Qt::QueuedConnection);
}

// Brings the whole view into line with the active sheet. The model's reads go by its working
// sheet, so that is switched for the duration and put back at the end, and refreshing_ keeps the
// view's signals from passing as the user's. A return added in between would have to undo both.
void SpreadGrid::Refresh() {
    refreshing_ = true;
    const int work = Sheet();
    SetSheet(ActiveSheet());

    while (tabs_->count() > SheetCount()) tabs_->removeTab(tabs_->count() - 1);
    for (int s = 1; s <= SheetCount(); ++s) {
        if (s > tabs_->count())
            tabs_->addTab(SheetName(s));
        else
            tabs_->setTabText(s - 1, SheetName(s));
    }
    tabs_->setCurrentIndex(ActiveSheet() - 1);

    const int rows = RowCount(), cols = ColCount();
    // Spans belong to the view and outlive a change of contents, so those of the previous state
    // are removed before the new ones are set.
    table_->clearSpans();
    table_->setRowCount(rows);
    table_->setColumnCount(cols);
    QStringList captions;
    // Row 0 of the model holds the column captions; likewise column 0 stands for the row headers,
    // whose width is set below.
    for (int c = 1; c <= cols; ++c) captions << CellText(c, 0);
    table_->setHorizontalHeaderLabels(captions);
    FillCells(rows, cols);

    for (const Span& s : Spans()) table_->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    for (const Span& s : MergedBlocks()) table_->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    header_->SetGroups(HeaderGroups());

    table_->verticalHeader()->setFixedWidth(TwipsToPixels(ColWidthToTwips(ColWidth(0))));
    for (int c = 1; c <= cols; ++c) {
        table_->setColumnHidden(c - 1, ColHidden(c));
        table_->setColumnWidth(c - 1, TwipsToPixels(ColWidthToTwips(ColWidth(c))));
    }
    // Heights come after the texts and the column widths, because a kFitText row is measured from
    // its cells, with wrapped texts broken at the column's width. Other positive heights are in
    // points, and what remains takes the default height.
    for (int r = 1; r <= rows; ++r) {
        table_->setRowHidden(r - 1, RowHidden(r));
        const int height = RowHeight(r);
        if (height == kFitText)
            table_->resizeRowToContents(r - 1);
        else if (height > 0)
            table_->setRowHeight(r - 1, TwipsToPixels(height * kTwipsPerPoint));
        else
            table_->setRowHeight(r - 1, table_->verticalHeader()->defaultSectionSize());
    }

    const Span sel = Selection();
    table_->clearSelection();
    // A selection that starts past the last row selects nothing; one that merely reaches past the
    // edges is cut. With 10 rows and 5 columns, a selection of rows 8 to 12 and columns 4 to 6
    // becomes rows 8 to 10 and columns 4 to 5.
    if (sel.row >= 1 && sel.rows >= 1 && sel.row <= rows) {
        const int c1 = std::clamp(sel.col, 1, std::max(cols, 1));
        const int c2 = std::clamp(sel.col + sel.cols - 1, 1, std::max(cols, 1));
        const int r2 = std::min(sel.row + sel.rows - 1, rows);
        if (cols > 0) {
            QItemSelection block(table_->model()->index(sel.row - 1, c1 - 1),
                                 table_->model()->index(r2 - 1, c2 - 1));
            // Going through the selection model allows a block of several cells although the view
            // is in single selection mode, and leaves the current cell where it is.
            table_->selectionModel()->select(block, QItemSelectionModel::Select);
        }
    }

    SetSheet(work);
    refreshing_ = false;
}

// Reads the model's working sheet, which Refresh has set to the active one.
void SpreadGrid::FillCells(int rows, int cols) {
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Items are kept from one refresh to the next, so everything a cell may have shown
            // before has to be overwritten below, not just added to.
            QTableWidgetItem* item = table_->item(r - 1, c - 1);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                table_->setItem(r - 1, c - 1, item);
            }
            const Style style = CellStyle(c, r);
            const CellType type = style.type.value_or(CellType::Static);
            item->setText(DisplayText(c, r));
            item->setTextAlignment(AlignmentOf(style));
            QColor back = style.back.value_or(QColor());
            // The cell's own colour goes before its row's.
            if (!back.isValid()) back = (r % 2 == 1) ? odd_ : even_;
            // An empty brush clears an earlier colour and lets the palette decide; the text colour
            // below works the same way.
            item->setBackground(back.isValid() ? QBrush(back) : QBrush());
            const QColor& text = (r % 2 == 1) ? oddText_ : evenText_;
            item->setForeground(text.isValid() ? QBrush(text) : QBrush());
            item->setData(kWrapRole, style.wordWrap.value_or(false));
            // The invalid QVariant takes the box away from a reused item whose cell is no longer a
            // check box.
            item->setData(kCheckRole, type == CellType::CheckBox ? QVariant(Checked(c, r) ? 1 : 0)
                                                                 : QVariant());
            const QImage picture = Picture(c, r);
            item->setData(kPictureRole, picture.isNull() ? QVariant() : QVariant(picture));
            item->setData(kRatioRole, PictureKeepsRatio(c, r));
        }
    }
}

// The filter sees an event before the view does and passes it on, which fixes the order: a press
// on another row gives MouseDown, then LeaveRow once the view moves its current cell; the release
// gives MouseUp, then Click.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const bool top = watched == header_->viewport();
    const bool side = watched == table_->verticalHeader()->viewport();
    // Header cells are reported with 0 for the row or the column: the third column's header gives
    // DblClick(3, 0), the third row's DblClick(0, 3).
    if (type == QEvent::MouseButtonDblClick && (top || side)) {
        QHeaderView* header = top ? static_cast<QHeaderView*>(header_) : table_->verticalHeader();
        const int section =
            header->logicalIndexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (section >= 0) {
            if (top)
                emit DblClick(section + 1, 0);
            else
                emit DblClick(0, section + 1);
        }
    }
    if (type == QEvent::MouseMove && watched == table_->viewport())
        FollowPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
    // A double click leaves here too, so its second press gives no MouseDown, though its release
    // still gives MouseUp.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the viewport that got the event, so one on a header is not in
    // the coordinates of the cells.
    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress)
        emit MouseDown(mouse->button(), mouse->modifiers(), pos);
    else
        emit MouseUp(mouse->button(), mouse->modifiers(), pos);

    // Header cells: a press and release on the same section, not a drag, is a click on it.
    if (top || side) {
        QHeaderView* header = top ? static_cast<QHeaderView*>(header_) : table_->verticalHeader();
        const int section = header->logicalIndexAt(pos);
        if (type == QEvent::MouseButtonPress) {
            headerPressed_ = section;
            headerPressPos_ = pos;
        } else if (section >= 0 && section == headerPressed_ &&
                   (pos - headerPressPos_).manhattanLength() < QApplication::startDragDistance()) {
            // Forgetting the section keeps the release that ends a double click from counting as a
            // second click, since that press came as a double click and did not set it again.
            headerPressed_ = -1;
            if (top)
                emit Click(section + 1, 0);
            else
                emit Click(0, section + 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Grid
