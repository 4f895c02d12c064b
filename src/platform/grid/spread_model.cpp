// The spreadsheet grid's cell state. Spans are kept clipped to the sheet and follow their rows
// through inserts, deletes and sorts, so the widget never shows a block over unrelated rows.
#include "platform/grid/spread_model.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace Grid {

namespace {

// Texts written with either decimal separator ("45,5" from the progress display).
std::optional<double> ReadNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Negative, zero or positive like QString::compare. "9" comes before "10" because both read as
// numbers; as soon as one side does not, an empty text included, the two are compared as texts.
int CompareTexts(const QString& a, const QString& b) {
    const auto na = ReadNumber(a);
    const auto nb = ReadNumber(b);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// The far edges are exclusive: a span at row 2 with 3 rows covers rows 2, 3 and 4.
bool Covers(const Span& s, int col, int row) {
    return col >= s.col && col < s.col + s.cols && row >= s.row && row < s.row + s.rows;
}

// Strict comparisons, so blocks that only touch do not overlap: rows 1..2 and rows 3..4 of one
// column can both be kept.
bool Overlap(const Span& a, const Span& b) {
    return a.col < b.col + b.cols && b.col < a.col + a.cols && a.row < b.row + b.rows &&
           b.row < a.row + a.rows;
}

// A span of one cell shows nothing more than the cell.
bool Worth(const Span& s) {
    // Both sizes are tested before the product because clipping can leave them negative, and -1
    // times -2 would otherwise pass as a block of 2 cells.
    return s.rows >= 1 && s.cols >= 1 && s.rows * s.cols > 1;
}

// An attribute unset at this level leaves what a coarser level gave; CellStyle relies on this to
// resolve each attribute on its own.
template <typename T>
void Pick(std::optional<T>& out, const std::optional<T>& level) {
    if (level) out = level;
}

}  // namespace

// Captions "A", "A", "", "", "B" with firstCol 1 give the single group 1..2 "A": a run of empty
// captions and a caption standing alone make no group.
std::vector<HeaderGroup> GroupEqualCaptions(const std::vector<QString>& captions, int firstCol) {
    std::vector<HeaderGroup> groups;
    size_t i = 0;
    while (i < captions.size()) {
        size_t j = i;
        while (j + 1 < captions.size() && captions[j + 1] == captions[i]) ++j;
        if (j > i && !captions[i].isEmpty())
            groups.push_back({firstCol + int(i), firstCol + int(j), captions[i]});
        i = j + 1;
    }
    return groups;
}

// Work() indexes sheets_ without a check, so one sheet must exist before any other call. The
// Changed(0) raised from here reaches the empty base version, as a derived object is not built
// yet.
SpreadModel::SpreadModel() {
    SetSheetCount(1);
}

void SpreadModel::SetSheetCount(int count) {
    count = std::max(count, 1);
    const int before = SheetCount();
    sheets_.resize(size_t(count));
    for (int s = before; s < count; ++s) {
        SheetData& sheet = sheets_[size_t(s)];
        sheet.name = QString::number(s + 1);
        // Index 0 of the rows and columns is the header, present even in an empty sheet. RowCount
        // and ColCount subtract it, so a new sheet counts 0 of each.
        sheet.cols.resize(1);
        sheet.rows.resize(1);
        sheet.rows[0].cells.resize(1);
    }
    // Both numbers must stay within the sheets that remain, since Work() uses work_ as an index.
    shown_ = std::min(shown_, count);
    work_ = std::min(work_, count);
    Changed(0);
}

// Changes only what is on screen; the working sheet stays where SetSheet put it, so a caller that
// wants to edit the newly shown sheet must select it too.
void SpreadModel::SetActiveSheet(int sheet) {
    if (sheet < 1 || sheet > SheetCount() || sheet == shown_) return;
    shown_ = sheet;
    Changed(0);
}

// Raises no change. The addressed row and column are shared by all sheets, so they carry over to
// the new working sheet; an unknown number leaves the working sheet as it was.
void SpreadModel::SetSheet(int sheet) {
    if (sheet >= 1 && sheet <= SheetCount()) work_ = sheet;
}

QString SpreadModel::SheetName(int sheet) const {
    if (sheet < 1 || sheet > SheetCount()) return {};
    return sheets_[size_t(sheet - 1)].name;
}

void SpreadModel::SetSheetName(const QString& name) {
    Work().name = name;
    // The name belongs to the set of sheets rather than to the cells, hence 0 in place of the
    // sheet's own number.
    Changed(0);
}

int SpreadModel::RowCount() const {
    return int(Work().rows.size()) - 1;
}
int SpreadModel::ColCount() const {
    return int(Work().cols.size()) - 1;
}

// Every row holds exactly one cell per column, column 0 included; the code that indexes cells by
// column depends on it.
SpreadModel::RowData SpreadModel::NewRow() const {
    RowData row;
    row.cells.resize(Work().cols.size());
    return row;
}

void SpreadModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    SheetData& sheet = Work();
    if (rows + 1 < int(sheet.rows.size())) {
        sheet.rows.resize(size_t(rows + 1));
    } else {
        while (int(sheet.rows.size()) < rows + 1) sheet.rows.push_back(NewRow());
    }
    // Needed after shrinking, as spans may now reach below the last row.
    ClipSpans();
    Notify();
}

void SpreadModel::SetColCount(int cols) {
    cols = std::max(cols, 0);
    SheetData& sheet = Work();
    sheet.cols.resize(size_t(cols + 1));
    // The header row is resized with the others, which keeps the cell count of each row equal to
    // the column count.
    for (RowData& row : sheet.rows) row.cells.resize(size_t(cols + 1));
    ClipSpans();
    Notify();
}

bool SpreadModel::CellExists(int col, int row) const {
    return row >= 0 && row <= RowCount() && col >= 0 && col <= ColCount();
}

// kAll runs from 1, so a whole-column write leaves the header caption alone and a whole-row write
// leaves column 0 alone; those are reached only by addressing 0 explicitly. An address outside the
// sheet gives an empty loop: row 50 of 10 runs from 50 to 10.
template <typename F>
void SpreadModel::ForAddressedCells(F f) {
    const int r1 = row_ == kAll ? 1 : row_, r2 = row_ == kAll ? RowCount() : row_;
    const int c1 = col_ == kAll ? 1 : col_, c2 = col_ == kAll ? ColCount() : col_;
    for (int r = std::max(r1, 0); r <= std::min(r2, RowCount()); ++r)
        for (int c = std::max(c1, 0); c <= std::min(c2, ColCount()); ++c)
            f(Work().rows[size_t(r)].cells[size_t(c)]);
}

QString SpreadModel::Text() const {
    return CellText(col_, row_);
}

void SpreadModel::SetText(const QString& text) {
    ForAddressedCells([&](Cell& cell) { cell.text = text; });
    Notify();
}

QString SpreadModel::CellText(int col, int row) const {
    if (!CellExists(col, row)) return {};
    return Work().rows[size_t(row)].cells[size_t(col)].text;
}

void SpreadModel::SetCellText(int col, int row, const QString& text) {
    if (!CellExists(col, row)) return;
    Work().rows[size_t(row)].cells[size_t(col)].text = text;
    Notify();
}

// Clearing the finer levels is what makes the new value visible, because CellStyle lets a finer
// level win. Unlike ForAddressedCells, the whole-sheet and whole-column cases also clear the
// header row's cells.
template <typename T>
void SpreadModel::SetStyleField(std::optional<T> Style::*field, const T& value) {
    SheetData& sheet = Work();
    const bool allRows = row_ == kAll, allCols = col_ == kAll;
    if (allRows && allCols) {
        sheet.style.*field = value;
        for (ColData& c : sheet.cols) (c.style.*field).reset();
        for (RowData& r : sheet.rows) {
            (r.style.*field).reset();
            for (Cell& cell : r.cells) (cell.style.*field).reset();
        }
    } else if (allRows) {
        if (col_ < 0 || col_ > ColCount()) return;
        sheet.cols[size_t(col_)].style.*field = value;
        // Only the cells are cleared here, not the rows' own styles: a row coloured as a whole
        // keeps its colour across a column coloured later.
        for (RowData& r : sheet.rows) (r.cells[size_t(col_)].style.*field).reset();
    } else if (allCols) {
        if (row_ < 0 || row_ > RowCount()) return;
        RowData& r = sheet.rows[size_t(row_)];
        r.style.*field = value;
        // The columns' settings can stay, since a row's setting wins over them anyway.
        for (Cell& cell : r.cells) (cell.style.*field).reset();
    } else {
        if (!CellExists(col_, row_)) return;
        sheet.rows[size_t(row_)].cells[size_t(col_)].style.*field = value;
    }
    Notify();
}

void SpreadModel::SetBackColor(const QColor& colour) {
    SetStyleField(&Style::back, colour);
}
void SpreadModel::SetCellType(CellType type) {
    SetStyleField(&Style::type, type);
}
void SpreadModel::SetHAlign(HAlign align) {
    SetStyleField(&Style::hAlign, align);
}
void SpreadModel::SetVCentre(bool centre) {
    SetStyleField(&Style::vCentre, centre);
}

// Sets the format but not the cell type: it shows only in cells whose type is Number. The decimals
// are the same attribute that SetPercentRange writes, so at one level the later call wins.
void SpreadModel::SetNumberFormat(int decimals, bool grouping) {
    SetStyleField(&Style::decimals, decimals);
    SetStyleField(&Style::grouping, grouping);
}

// The minimum must not exceed the maximum: DisplayText passes both to std::clamp, which is
// undefined otherwise.
void SpreadModel::SetPercentRange(double minimum, double maximum, int decimals) {
    SetStyleField(&Style::minimum, minimum);
    SetStyleField(&Style::maximum, maximum);
    SetStyleField(&Style::decimals, decimals);
}

void SpreadModel::SetWordWrap(bool wrap) {
    SetStyleField(&Style::wordWrap, wrap);
}

Style SpreadModel::CellStyle(int col, int row) const {
    Style out;
    if (!CellExists(col, row)) return out;
    const SheetData& sheet = Work();
    // Coarsest level first, so that each finer one overwrites what it sets. With a sheet back
    // colour and a column's type, a cell of that column gets both; attributes set nowhere stay
    // empty and the reader picks the default.
    for (const Style* level :
         {&sheet.style, &sheet.cols[size_t(col)].style, &sheet.rows[size_t(row)].style,
          &sheet.rows[size_t(row)].cells[size_t(col)].style}) {
        Pick(out.back, level->back);
        Pick(out.type, level->type);
        Pick(out.hAlign, level->hAlign);
        Pick(out.vCentre, level->vCentre);
        Pick(out.decimals, level->decimals);
        Pick(out.grouping, level->grouping);
        Pick(out.minimum, level->minimum);
        Pick(out.maximum, level->maximum);
        Pick(out.wordWrap, level->wordWrap);
    }
    return out;
}

void SpreadModel::SetPicture(const QImage& picture, bool keepRatio) {
    ForAddressedCells([&](Cell& cell) {
        cell.picture = picture;
        cell.keepRatio = keepRatio;
    });
    Notify();
}

QImage SpreadModel::Picture(int col, int row) const {
    if (!CellExists(col, row)) return {};
    return Work().rows[size_t(row)].cells[size_t(col)].picture;
}

bool SpreadModel::PictureKeepsRatio(int col, int row) const {
    if (!CellExists(col, row)) return true;
    return Work().rows[size_t(row)].cells[size_t(col)].keepRatio;
}

QString SpreadModel::DisplayText(int col, int row) const {
    const QString text = CellText(col, row);
    // Captions are returned raw, because a sheet-wide or column-wide number type also resolves for
    // the header cell.
    if (row == 0) return text;
    const Style style = CellStyle(col, row);
    const CellType type = style.type.value_or(CellType::Static);
    QLocale locale(QLocale::French);
    switch (type) {
        case CellType::Static: return text;
        case CellType::CheckBox:
        case CellType::Picture: return {};
        case CellType::Number: {
            const auto value = ReadNumber(text);
            if (!value) return text;
            // With grouping off, "1234,5" at the default 2 decimals shows as "1234,50". A text
            // that is no number is shown unchanged.
            if (!style.grouping.value_or(false))
                locale.setNumberOptions(QLocale::OmitGroupSeparator);
            return locale.toString(*value, 'f', style.decimals.value_or(2));
        }
        case CellType::Percent: {
            auto value = ReadNumber(text);
            if (!value) return text;
            // Only the display is limited, the stored text keeps its value: "150" in the default
            // range 0..100 shows as "100,00 %".
            value = std::clamp(*value, style.minimum.value_or(0.0), style.maximum.value_or(100.0));
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            return locale.toString(*value, 'f', style.decimals.value_or(2)) + QStringLiteral(" %");
        }
    }
    return text;
}

bool SpreadModel::Checked(int col, int row) const {
    return CellStyle(col, row).type == CellType::CheckBox && CellText(col, row) == "1";
}

double SpreadModel::ColWidth(int col) const {
    if (col < 0 || col > ColCount()) return 0;
    return Work().cols[size_t(col)].width;
}

void SpreadModel::SetColWidth(int col, double chars) {
    if (col < 0 || col > ColCount()) return;
    Work().cols[size_t(col)].width = std::max(chars, 0.0);
    Notify();
}

// A width of 8.43 characters is 1011.6 twips, rounded to 1012.
int SpreadModel::ColWidthToTwips(double chars) {
    return int(std::lround(chars * kTwipsPerChar));
}

void SpreadModel::SetColMerge(MergeMode mode) {
    const int c1 = col_ == kAll ? 1 : col_, c2 = col_ == kAll ? ColCount() : col_;
    for (int c = std::max(c1, 0); c <= std::min(c2, ColCount()); ++c)
        Work().cols[size_t(c)].merge = mode;
    Notify();
}

MergeMode SpreadModel::ColMerge(int col) const {
    if (col < 0 || col > ColCount()) return MergeMode::None;
    return Work().cols[size_t(col)].merge;
}

void SpreadModel::SetHeaderMerge(bool merge) {
    Work().headerMerge = merge;
    Notify();
}

bool SpreadModel::HeaderMerge() const {
    return Work().headerMerge;
}

void SpreadModel::AddCellSpan(int col, int row, int cols, int rows) {
    // A span may be declared from a stale first row (the header, or below its last row): keep
    // only the part that lies on data cells.
    Span s{col, row, cols, rows};
    // Cutting the start must shorten the size as well, or the far edge would move: row 0 with 3
    // rows becomes row 1 with 2 rows.
    if (s.row < 1) s.rows -= 1 - s.row, s.row = 1;
    if (s.col < 1) s.cols -= 1 - s.col, s.col = 1;
    s.rows = std::min(s.rows, RowCount() - s.row + 1);
    s.cols = std::min(s.cols, ColCount() - s.col + 1);
    auto& spans = Work().spans;
    // The first test uses the position as given and holds even when the new span is not worth
    // keeping, so declaring 1 by 1 at a span's first cell removes that span.
    std::erase_if(spans, [&](const Span& old) {
        return (old.col == col && old.row == row) || (Worth(s) && Overlap(old, s));
    });
    if (Worth(s)) spans.push_back(s);
    Notify();
}

const std::vector<Span>& SpreadModel::Spans() const {
    return Work().spans;
}

// Called after the row or column count changes. With 5 rows left, a span of 3 rows at row 4 is cut
// to 2; one starting below row 5 gets a size under 1 and is dropped. Cut spans do not grow back
// when the count rises again. The selection is reset only when its first row is gone.
void SpreadModel::ClipSpans() {
    const int rows = RowCount(), cols = ColCount();
    auto& spans = Work().spans;
    for (Span& s : spans) {
        s.rows = std::min(s.rows, rows - s.row + 1);
        s.cols = std::min(s.cols, cols - s.col + 1);
    }
    std::erase_if(spans, [](const Span& s) { return !Worth(s); });
    Span& sel = Work().selection;
    if (sel.row > rows) sel = Span{};
}

// Walks the columns left to right, numbering the runs of equal texts in each, so that a restricted
// column can check that two rows share a run on its left. Column 1 "A A A B" has runs 1 1 1 2; a
// restricted column 2 "x x y y" then merges rows 1..2 only, since its two "y" rows lie in runs 1
// and 2.
std::vector<Span> SpreadModel::MergedBlocks() const {
    std::vector<Span> blocks;
    const SheetData& sheet = Work();
    const int rows = RowCount();
    std::vector<int> left(size_t(rows + 1), -1);  // run ids of the column to the left
    for (int c = 1; c <= ColCount(); ++c) {
        // -1 marks a row in no run: it stays so for spanned cells and for a whole column without
        // merging, and a restricted column to the right of it cannot join there.
        std::vector<int> runs(size_t(rows + 1), -1);
        const MergeMode mode = sheet.cols[size_t(c)].merge;
        if (mode != MergeMode::None) {
            int runId = 0, first = 0, last = 0;
            auto close = [&] {
                if (first > 0 && last > first) blocks.push_back({c, first, 1, last - first + 1});
                first = last = 0;
            };
            for (int r = 1; r <= rows; ++r) {
                // first and last are left untouched, so "A", hidden "B", "A" gives one block over
                // all three rows.
                if (sheet.rows[size_t(r)].hidden) continue;  // hidden rows join the run around
                const bool spanned = std::any_of(sheet.spans.begin(), sheet.spans.end(),
                                                 [&](const Span& s) { return Covers(s, c, r); });
                if (spanned) {
                    close();
                    continue;
                }
                const QString& text = sheet.rows[size_t(r)].cells[size_t(c)].text;
                // last is the previous visible row of the run and is read only while a run is
                // open. An empty text never joins, and column 1, having no data column to its
                // left, treats restricted like always.
                const bool joins =
                    first > 0 && !text.isEmpty() &&
                    text == sheet.rows[size_t(last)].cells[size_t(c)].text &&
                    (mode == MergeMode::Always || c == 1 ||
                     (left[size_t(r)] != -1 && left[size_t(r)] == left[size_t(last)]));
                if (!joins) {
                    close();
                    first = r;
                    // Runs of a single row get a number too, so that different neighbours on the
                    // left separate the rows to their right.
                    ++runId;
                }
                last = r;
                runs[size_t(r)] = runId;
                for (int h = first; h < r; ++h) runs[size_t(h)] = runId;  // hidden rows inside
            }
            close();
        }
        left = std::move(runs);
    }
    return blocks;
}

std::vector<HeaderGroup> SpreadModel::HeaderGroups() const {
    if (!HeaderMerge()) return {};
    std::vector<QString> captions;
    for (int c = 1; c <= ColCount(); ++c) captions.push_back(CellText(c, 0));
    return GroupEqualCaptions(captions, 1);
}

void SpreadModel::SetColHidden(bool hidden) {
    const int c1 = col_ == kAll ? 1 : col_, c2 = col_ == kAll ? ColCount() : col_;
    for (int c = std::max(c1, 0); c <= std::min(c2, ColCount()); ++c)
        Work().cols[size_t(c)].hidden = hidden;
    Notify();
}

// Starts at 1 even for an explicit row 0, so the header row cannot be hidden this way, whereas
// SetColHidden does accept column 0.
void SpreadModel::SetRowHidden(bool hidden) {
    const int r1 = row_ == kAll ? 1 : row_, r2 = row_ == kAll ? RowCount() : row_;
    for (int r = std::max(r1, 1); r <= std::min(r2, RowCount()); ++r)
        Work().rows[size_t(r)].hidden = hidden;
    Notify();
}

bool SpreadModel::ColHidden(int col) const {
    return col >= 0 && col <= ColCount() && Work().cols[size_t(col)].hidden;
}

bool SpreadModel::RowHidden(int row) const {
    return row >= 0 && row <= RowCount() && Work().rows[size_t(row)].hidden;
}

void SpreadModel::InsertRows(int row, int count) {
    if (count < 1) return;
    // RowCount() + 1 is allowed and appends after the last row.
    row = std::clamp(row, 1, RowCount() + 1);
    auto& rows = Work().rows;
    rows.insert(rows.begin() + row, size_t(count), NewRow());
    // For a span on rows 3..5 and 2 new rows: inserting before 3 moves it to 5..7, before 4
    // stretches it to 3..7, and before 6 leaves it alone.
    for (Span& s : Work().spans) {
        if (s.row >= row)
            s.row += count;
        else if (s.row + s.rows > row)
            s.rows += count;  // inserted inside the block: the block grows around the new rows
    }
    Notify();
}

void SpreadModel::DeleteRows(int row, int count) {
    const int first = std::max(row, 1);
    // A start below 1 still uses up its count: row 0 with count 2 deletes row 1 only.
    const int last = std::min(row + count - 1, RowCount());
    if (last < first) return;
    const int n = last - first + 1;
    auto& rows = Work().rows;
    rows.erase(rows.begin() + first, rows.begin() + last + 1);
    for (Span& s : Work().spans) {
        const int end = s.row + s.rows - 1;
        // Counted while s.row still holds the old position. Deleting rows 2..4 from a span on 3..6
        // takes 2 of its rows; it then starts at 2 and covers 2..3, where the old rows 5 and 6 now
        // are.
        const int gone = std::max(0, std::min(end, last) - std::max(s.row, first) + 1);
        s.rows -= gone;
        if (s.row > last)
            s.row -= n;
        else if (s.row >= first)
            s.row = first;  // its first rows went: the block starts where they were
    }
    std::erase_if(Work().spans, [](const Span& s) { return !Worth(s); });
    Notify();
}

void SpreadModel::SortRows(int col1, int row1, int col2, int row2,
                           const std::vector<SortKey>& keys) {
    row1 = std::max(row1, 1);
    row2 = std::min(row2, RowCount());
    col1 = std::max(col1, 1);
    col2 = std::min(col2, ColCount());
    if (row2 <= row1 || col2 < col1) return;
    auto& rows = Work().rows;
    // Row numbers are sorted first and the rows moved afterwards, so the order can also be used to
    // move the spans. A key column may lie outside the block; one outside the sheet is skipped.
    std::vector<int> order(size_t(row2 - row1 + 1));
    std::iota(order.begin(), order.end(), row1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortKey& key : keys) {
            if (key.col < 0 || key.col > ColCount()) continue;
            const int cmp = CompareTexts(rows[size_t(a)].cells[size_t(key.col)].text,
                                         rows[size_t(b)].cells[size_t(key.col)].text);
            if (cmp != 0) return key.ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });

    // Whole rows move when the block holds every column; otherwise only the block's cells.
    const bool wholeRows = col1 == 1 && col2 == ColCount();
    // Copies of all the rows are taken first, because a target row may still be the source of a
    // later one.
    std::vector<RowData> moved;
    for (int source : order) moved.push_back(rows[size_t(source)]);
    for (size_t i = 0; i < order.size(); ++i) {
        RowData& target = rows[size_t(row1) + i];
        if (wholeRows) {
            // Takes the row's style, height, hidden flag and column 0 along; in the other branch
            // these stay in place and only the block's cells, with their own styles and pictures,
            // move.
            target = std::move(moved[i]);
        } else {
            for (int c = col1; c <= col2; ++c) target.cells[size_t(c)] = moved[i].cells[size_t(c)];
        }
    }

    // Maps each old row to its new one, rows outside the block to themselves. If rows 2..4 end in
    // the order 4, 2, 3, a span on 2..3 moves to 3..4, while one on 3..4 is dropped as its rows
    // land on 4 and 2. The lookups below need spans that lie within the sheet.
    std::vector<int> newPos(rows.size());
    std::iota(newPos.begin(), newPos.end(), 0);
    for (size_t i = 0; i < order.size(); ++i) newPos[size_t(order[i])] = row1 + int(i);
    std::erase_if(Work().spans, [&](Span& s) {
        const int lastCol = s.col + s.cols - 1;
        if (s.col > col2 || lastCol < col1) return false;  // none of its cells moved
        bool stayed = true;
        for (int k = 0; k < s.rows; ++k) stayed = stayed && newPos[size_t(s.row + k)] == s.row + k;
        // A span reaching past the sorted columns survives only if none of its rows changed place,
        // as its outer cells did not move.
        if (s.col < col1 || lastCol > col2) return !stayed;  // half of it moved
        const int start = newPos[size_t(s.row)];
        for (int k = 1; k < s.rows; ++k)
            if (newPos[size_t(s.row + k)] != start + k)
                return true;  // its rows were pulled apart: each cell shows its own text again
        s.row = start;
        return false;
    });
    Notify();
}

void SpreadModel::SetRowHeight(int row, int points) {
    if (row < 0 || row > RowCount()) return;
    Work().rows[size_t(row)].height = points;
    Notify();
}

int SpreadModel::RowHeight(int row) const {
    if (row < 0 || row > RowCount()) return kDefaultHeight;
    return Work().rows[size_t(row)].height;
}

// Compares as text even where both sides are numbers, unlike SortRows: "10" is less than "9" here.
// An empty text matches the first row of the range.
int SpreadModel::SearchCol(int col, int row1, int row2, const QString& text) const {
    const int last = std::min(row2, RowCount());
    for (int row = std::max(row1, 1); row <= last; ++row) {
        if (QString::compare(CellText(col, row), text, Qt::CaseInsensitive) >= 0) return row;
    }
    return -1;
}

// Expects the corners in order and stores them unclipped: columns 1 to 3 and rows 2 to 5 become 3
// columns by 4 rows.
void SpreadModel::SetSelection(int col1, int row1, int col2, int row2) {
    Work().selection = Span{col1, row1, col2 - col1 + 1, row2 - row1 + 1};
    Notify();
}

Span SpreadModel::Selection() const {
    return Work().selection;
}

// A plain flag, not a counter: the first true ends the suspension however many times false was
// set. Changed is still called meanwhile, so an override has to check Redraw() itself.
void SpreadModel::SetRedraw(bool redraw) {
    if (redraw_ == redraw) return;
    redraw_ = redraw;
    if (redraw_) Changed(0);
}

}  // namespace Grid
