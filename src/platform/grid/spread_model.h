// The cell state of the spreadsheet grid: sheets, cells, styles, spans, merges, hidden rows and
// columns, sorting. It paints nothing, so every operation the windows make on their grids can be
// checked without a screen; SpreadGrid (spread_grid.h) shows the shown sheet of one of these.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace Grid {

// Cells are numbered as the windows number them: row 0 is the header row, column 0 the
// row-header column, data rows and columns count from 1. Addressing with Row() and Col():
// row -1 means a whole column, column -1 a whole row, both -1 the whole sheet.
inline constexpr int kAll = -1;

// One character of column width; the layouts convert back at this same rate.
inline constexpr int kTwipsPerChar = 120;
// Row heights are in points.
inline constexpr int kTwipsPerPoint = 20;

enum class CellType { Static, CheckBox, Percent, Number, Picture };
enum class HAlign { Left, Right, Centre };
enum class MergeMode { None, Always, Restricted };

// A style set at the sheet, a column, a row or a cell; a cell shows the finest one set.
struct Style {
    std::optional<QColor> back;
    std::optional<CellType> type;
    std::optional<HAlign> hAlign;
    std::optional<bool> vCentre;
    std::optional<int> decimals;    // number and percent cells
    std::optional<bool> grouping;   // number cells: thousands grouped
    std::optional<double> minimum;  // percent cells
    std::optional<double> maximum;
    std::optional<bool> wordWrap;  // a text wider than its cell goes on over more lines
};

// A block shown as its first cell: column and row of that cell, then its size.
struct Span {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;
    bool operator==(const Span&) const = default;
};

// Header columns first..last (adjacent, equal text) shown under one caption.
struct HeaderGroup {
    int first = 0;
    int last = 0;
    QString text;
    bool operator==(const HeaderGroup&) const = default;
};

struct SortKey {
    int col = 1;
    bool ascending = true;
};

// A row height in points, or one of these.
inline constexpr int kDefaultHeight = -1;
inline constexpr int kFitText = -2;

// Pure helper behind the header painting: groups of adjacent equal, non-empty captions.
std::vector<HeaderGroup> GroupEqualCaptions(const std::vector<QString>& captions, int firstCol);

class SpreadModel {
public:
    SpreadModel();
    virtual ~SpreadModel() = default;

    // Sheets count from 1. The shown sheet is the one on screen; the working sheet is the one
    // that every operation below addresses. Lowering the count drops the last sheets and brings
    // both back into range; a count below 1 counts as 1.
    int SheetCount() const { return int(sheets_.size()); }
    void SetSheetCount(int count);
    int ActiveSheet() const { return shown_; }
    void SetActiveSheet(int sheet);
    int Sheet() const { return work_; }
    void SetSheet(int sheet);
    QString SheetName(int sheet) const;
    void SetSheetName(const QString& name);  // of the working sheet

    // Size of the working sheet, header row and column not counted. A row count of 0 empties the
    // sheet; raising it appends empty, visible, uncoloured rows.
    int RowCount() const;
    void SetRowCount(int rows);
    int ColCount() const;
    void SetColCount(int cols);

    // The addressed cell, row or column.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row) { row_ = row; }
    void SetCol(int col) { col_ = col; }

    // The text of the addressed cell ("" when Row or Col is -1 or out of range); writing with -1
    // writes every addressed cell. Row 0 holds the header captions.
    QString Text() const;
    void SetText(const QString& text);
    // The same on an explicit cell.
    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);

    // Styles of the addressed cells, kept at the level the addressing names (sheet, column, row,
    // cell; a row's setting wins over its column's). Setting an attribute clears it on the finer
    // levels inside: a column's setting reaches every cell of it, rows added later included.
    void SetBackColor(const QColor& colour);
    void SetCellType(CellType type);
    void SetHAlign(HAlign align);
    void SetVCentre(bool centre);
    void SetNumberFormat(int decimals, bool grouping);
    void SetPercentRange(double minimum, double maximum, int decimals);
    void SetWordWrap(bool wrap);              // off where never set
    Style CellStyle(int col, int row) const;  // what the cell shows, levels resolved

    // Picture of the addressed cell (a picture cell); stretched to the cell, keeping its
    // proportions when asked.
    void SetPicture(const QImage& picture, bool keepRatio);
    QImage Picture(int col, int row) const;
    bool PictureKeepsRatio(int col, int row) const;

    // The text the cell shows: number and percent cells formatted, check boxes without text.
    QString DisplayText(int col, int row) const;
    bool Checked(int col, int row) const;  // a check box cell holding "1"

    // Widths in characters of the working sheet's columns (column 0 is the row-header column).
    double ColWidth(int col) const;
    void SetColWidth(int col, double chars);
    static int ColWidthToTwips(double chars);

    // Merging. Column merge: adjacent cells of equal text down the addressed column(s) show as
    // one; a restricted column merges only inside the merged cells of the column to its left.
    void SetColMerge(MergeMode mode);
    MergeMode ColMerge(int col) const;
    void SetHeaderMerge(bool merge);
    bool HeaderMerge() const;
    // A span shown as its first cell; a new span replaces those it overlaps. It is clipped to the
    // sheet's data rows and columns; nothing is kept when nothing is left.
    void AddCellSpan(int col, int row, int cols, int rows);
    const std::vector<Span>& Spans() const;
    // The blocks the column merges show as one cell (spans and hidden rows break a run).
    std::vector<Span> MergedBlocks() const;
    // The header groups to paint as one caption (none unless header merging is on).
    std::vector<HeaderGroup> HeaderGroups() const;

    // Visibility of the addressed column(s) or row(s).
    void SetColHidden(bool hidden);
    void SetRowHidden(bool hidden);
    bool ColHidden(int col) const;
    bool RowHidden(int row) const;

    // Rows. Insert puts count empty rows before row; delete removes count rows from row on, the
    // rows below move up. Spans follow their rows.
    void InsertRows(int row, int count);
    void DeleteRows(int row, int count);
    // Sorts rows row1..row2 over columns col1..col2 on the keys in order (texts that both read as
    // numbers compare as numbers, other texts without regard to case); equal rows keep their
    // order. A span moves with its rows while they stay together, and is dropped otherwise.
    void SortRows(int col1, int row1, int col2, int row2, const std::vector<SortKey>& keys);
    // The first row from row1 to row2 whose text in col is greater than or equal to text,
    // compared without regard to case (on rows sorted by that column: where the text would go);
    // -1 when there is none.
    int SearchCol(int col, int row1, int row2, const QString& text) const;
    // Row height in points, kDefaultHeight, or kFitText (as high as its text needs).
    void SetRowHeight(int row, int points);
    int RowHeight(int row) const;

    // The selected block (rows from row1 to row2, columns col1 to col2); one block at a time.
    void SetSelection(int col1, int row1, int col2, int row2);
    Span Selection() const;

    // Repainting: suspended while false; the widget catches up when it is set back to true.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool redraw);

protected:
    // Something of the given sheet changed (0: the set of sheets or the shown sheet).
    virtual void Changed(int /*sheet*/) {}

private:
    struct Cell {
        QString text;
        Style style;
        QImage picture;
        bool keepRatio = true;
    };
    struct RowData {
        std::vector<Cell> cells;  // columns 0..ColCount
        Style style;
        bool hidden = false;
        int height = kDefaultHeight;
    };
    struct ColData {
        Style style;
        double width = 8.43;
        bool hidden = false;
        MergeMode merge = MergeMode::None;
    };
    struct SheetData {
        QString name;
        std::vector<RowData> rows;  // 0..RowCount
        std::vector<ColData> cols;  // 0..ColCount
        Style style;
        std::vector<Span> spans;
        bool headerMerge = false;
        Span selection{};
    };

    SheetData& Work() { return sheets_[size_t(work_ - 1)]; }
    const SheetData& Work() const { return sheets_[size_t(work_ - 1)]; }
    RowData NewRow() const;
    bool CellExists(int col, int row) const;
    // Sets one attribute at the level the addressing names and clears it on the finer levels
    // that level covers.
    template <typename T>
    void SetStyleField(std::optional<T> Style::*field, const T& value);
    template <typename F>
    void ForAddressedCells(F f);
    void ClipSpans();
    void Notify() { Changed(work_); }

    std::vector<SheetData> sheets_;
    int shown_ = 1;
    int work_ = 1;
    int row_ = 0;
    int col_ = 0;
    bool redraw_ = true;
};

}  // namespace Grid
