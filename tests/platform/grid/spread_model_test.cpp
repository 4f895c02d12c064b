// The grid's cell state without a screen: each family of operations, -1 addressing, spans and
// column merges through inserts, deletes and sorts, sorting on two keys, merged header captions.
#include "platform/grid/spread_model.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace Grid;

namespace {

// A sheet of 3 columns; column 1 holds the given texts, column 2 "r<row>".
void Fill(SpreadModel& m, const std::vector<QString>& col1) {
    // Works on the model's working sheet and sets its counts before the texts, because a write
    // outside the counts is ignored. Column 3 is left unfilled for the tests to use.
    m.SetColCount(3);
    m.SetRowCount(int(col1.size()));
    for (int r = 1; r <= int(col1.size()); ++r) {
        m.SetCellText(1, r, col1[size_t(r - 1)]);
        m.SetCellText(2, r, QStringLiteral("r%1").arg(r));
    }
}

// Reads the data rows from 1 on. The header captions, kept in row 0, are left out.
std::vector<QString> Column(const SpreadModel& m, int col) {
    std::vector<QString> texts;
    for (int r = 1; r <= m.RowCount(); ++r) texts.push_back(m.CellText(col, r));
    return texts;
}

// The check gets the model as const, so it can read the state that run left but not alter it.
struct Case {
    const char* name;
    std::function<void(SpreadModel&)> run;
    std::function<void(const SpreadModel&)> check;
};

}  // namespace

TEST(SpreadModel, EachOperationFamilyLeavesTheExpectedState) {
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const std::vector<Case> cases = {
        {"sheets: count, shown, working, name",
         [](SpreadModel& m) {
             m.SetSheetCount(3);
             m.SetActiveSheet(2);
             // The shown sheet and the working sheet are chosen apart: sheet 2 stays shown while
             // the name goes to sheet 3, the one that later calls work on.
             m.SetSheet(3);
             m.SetSheetName("03");
             m.SetActiveSheet(7);  // no such sheet: ignored
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.SheetCount(), 3);
             EXPECT_EQ(m.ActiveSheet(), 2);
             EXPECT_EQ(m.Sheet(), 3);
             EXPECT_EQ(m.SheetName(3), "03");
         }},
        {"sheets: fewer sheets bring shown and working sheet back",
         [](SpreadModel& m) {
             m.SetSheetCount(3);
             m.SetActiveSheet(3);
             m.SetSheet(3);
             // A model keeps at least one sheet, so a count of 0 gives 1. Both the shown and the
             // working sheet stood on 3 and must fall back to 1.
             m.SetSheetCount(0);
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.SheetCount(), 1);
             EXPECT_EQ(m.ActiveSheet(), 1);
             EXPECT_EQ(m.Sheet(), 1);
         }},
        {"cells are per working sheet",
         [](SpreadModel& m) {
             m.SetSheetCount(2);
             Fill(m, {"a"});
             m.SetSheet(2);
             m.SetColCount(1);
             m.SetRowCount(1);
             m.SetCellText(1, 1, "b");
             // Cells are read from the working sheet, so the check needs sheet 1 chosen again to
             // see that the write to sheet 2 left its text alone.
             m.SetSheet(1);
         },
         [](const SpreadModel& m) { EXPECT_EQ(m.CellText(1, 1), "a"); }},
        {"row count 0 empties; raising it appends an empty, visible, uncoloured row",
         [&](SpreadModel& m) {
             Fill(m, {"a", "b"});
             m.SetRow(2);
             m.SetCol(kAll);
             m.SetBackColor(red);
             m.SetRowHidden(true);
             // Row 2 is red and hidden when the rows go. Its colour and hidden state must go with
             // it, or the row appended next in its place would take them over.
             m.SetRowCount(0);
             m.SetRowCount(2);
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.CellText(1, 2), "");
             EXPECT_FALSE(m.CellStyle(1, 2).back);
             EXPECT_FALSE(m.RowHidden(2));
         }},
        {"-1 addressing: a column, a row, the whole sheet",
         [](SpreadModel& m) {
             Fill(m, {"a", "b", "c"});
             // The later setting wins where the three overlap. Cell (2, 3) is written as part of
             // the sheet, then of column 2, then of row 3, and ends as "r3".
             m.SetRow(kAll), m.SetCol(kAll), m.SetText("s");
             m.SetRow(kAll), m.SetCol(2), m.SetText("c2");
             m.SetRow(3), m.SetCol(kAll), m.SetText("r3");
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(Column(m, 1), (std::vector<QString>{"s", "s", "r3"}));
             EXPECT_EQ(Column(m, 2), (std::vector<QString>{"c2", "c2", "r3"}));
             EXPECT_EQ(m.CellText(1, 0), "");  // the header row is not a data row
         }},
        {"a column's style reaches rows added later; a row's colour wins over its column's",
         [&](SpreadModel& m) {
             Fill(m, {"a"});
             // Set while the sheet has a single row, so the colour and type must be kept for the
             // column itself: row 2, which comes later, still shows them. Row 3 then gets red,
             // which stands above the column's blue.
             m.SetRow(kAll), m.SetCol(2), m.SetBackColor(blue), m.SetCellType(CellType::CheckBox);
             m.SetRowCount(3);
             m.SetRow(3), m.SetCol(kAll), m.SetBackColor(red);
         },
         [&](const SpreadModel& m) {
             EXPECT_EQ(m.CellStyle(2, 2).back, blue);
             EXPECT_EQ(m.CellStyle(2, 2).type, CellType::CheckBox);
             EXPECT_EQ(m.CellStyle(2, 3).back, red);
             EXPECT_FALSE(m.CellStyle(1, 2).back);
         }},
        {"a sheet-wide setting clears the finer ones",
         [&](SpreadModel& m) {
             Fill(m, {"a"});
             m.SetRow(1), m.SetCol(1), m.SetBackColor(red);
             // A cell's own colour wins over a wider one while it exists. Reading blue afterwards
             // therefore shows that the red was removed and not merely covered.
             m.SetRow(kAll), m.SetCol(kAll), m.SetBackColor(blue);
         },
         [&](const SpreadModel& m) { EXPECT_EQ(m.CellStyle(1, 1).back, blue); }},
        {"cell types: check box, percent, number, picture",
         [](SpreadModel& m) {
             m.SetColCount(4);
             m.SetRowCount(2);
             m.SetRow(kAll);
             m.SetCol(1), m.SetCellType(CellType::CheckBox);
             // The range also limits what is shown: "150" appears as "100,00 %", while "45,5" is
             // filled up to two decimals as "45,50 %". The stored text is not rewritten.
             m.SetCol(2), m.SetCellType(CellType::Percent), m.SetPercentRange(0, 100, 2);
             // No decimals: "12345.6" is rounded to "12346" for display. A text that is no number,
             // such as "abc", is shown unchanged.
             m.SetCol(3), m.SetCellType(CellType::Number), m.SetNumberFormat(0, false);
             m.SetCol(4), m.SetCellType(CellType::Picture);
             m.SetCellText(1, 1, "1"), m.SetCellText(1, 2, "0");
             m.SetCellText(2, 1, "45,5"), m.SetCellText(2, 2, "150");
             m.SetCellText(3, 1, "12345.6"), m.SetCellText(3, 2, "abc");
             m.SetRow(1), m.SetCol(4), m.SetPicture(QImage(4, 2, QImage::Format_RGB32), true);
         },
         [](const SpreadModel& m) {
             EXPECT_TRUE(m.Checked(1, 1));
             EXPECT_FALSE(m.Checked(1, 2));
             EXPECT_EQ(m.DisplayText(1, 1), "");
             EXPECT_EQ(m.CellText(2, 1), "45,5");  // the text stays as written
             EXPECT_EQ(m.DisplayText(2, 1), "45,50 %");
             EXPECT_EQ(m.DisplayText(2, 2), "100,00 %");
             EXPECT_EQ(m.DisplayText(3, 1), "12346");
             EXPECT_EQ(m.DisplayText(3, 2), "abc");
             EXPECT_EQ(m.Picture(4, 1).size(), QSize(4, 2));
             EXPECT_TRUE(m.Picture(4, 2).isNull());
         }},
        {"alignment, widths and the character to twips conversion",
         [](SpreadModel& m) {
             Fill(m, {"a"});
             m.SetRow(kAll), m.SetCol(1), m.SetHAlign(HAlign::Right), m.SetVCentre(true);
             m.SetColWidth(2, 6);
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.CellStyle(1, 1).hAlign, HAlign::Right);
             EXPECT_EQ(m.CellStyle(1, 1).vCentre, true);
             EXPECT_EQ(m.ColWidth(2), 6);
             // One character is 120 twips, and fractions of a character count: 6 gives 720 and 7.5
             // gives 900.
             EXPECT_EQ(SpreadModel::ColWidthToTwips(m.ColWidth(2)), 720);
             EXPECT_EQ(SpreadModel::ColWidthToTwips(7.5), 900);
         }},
        {"hidden columns and rows; -1 hides all rows",
         [](SpreadModel& m) {
             Fill(m, {"a", "b"});
             m.SetCol(3), m.SetColHidden(true);
             m.SetRow(kAll), m.SetRowHidden(true);
             // The rows are hidden together first, then one is shown again, so the setting for all
             // must not override a later one for a single row.
             m.SetRow(2), m.SetRowHidden(false);
         },
         [](const SpreadModel& m) {
             EXPECT_TRUE(m.ColHidden(3));
             EXPECT_FALSE(m.ColHidden(2));
             EXPECT_TRUE(m.RowHidden(1));
             EXPECT_FALSE(m.RowHidden(2));
         }},
        {"insert and delete rows",
         [](SpreadModel& m) {
             Fill(m, {"a", "b", "c"});
             // Two new rows go in before row 2: a, new, new, b, c. With x written to row 2 and row
             // 1 deleted this is x, new, b, c, and the last call, asking for nine rows from row 4,
             // takes away just c.
             m.InsertRows(2, 2);
             m.SetCellText(1, 2, "x");
             m.DeleteRows(1, 1);
             m.DeleteRows(4, 9);  // past the end: only what is there
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(Column(m, 1), (std::vector<QString>{"x", "", "b"}));
         }},
        {"row heights and the selected block",
         [](SpreadModel& m) {
             Fill(m, {"a", "b"});
             m.SetRowHeight(1, 100);
             m.SetRowHeight(2, kFitText);
             m.SetSelection(1, 2, 3, 2);
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.RowHeight(1), 100);
             EXPECT_EQ(m.RowHeight(2), kFitText);
             // The selection is given by two corners, (1, 2) and (3, 2), and read back as a start
             // with its size: column 1, row 2, 3 columns, 1 row.
             EXPECT_EQ(m.Selection(), (Span{1, 2, 3, 1}));
         }},
        {"out-of-range cells read empty and ignore writes",
         [](SpreadModel& m) {
             Fill(m, {"a"});
             m.SetCellText(9, 9, "x");
             // The same rule through the working cell: choosing row 5 of a one-row sheet is
             // allowed, but text and colour written there are dropped and the sheet does not grow.
             m.SetRow(5), m.SetCol(1), m.SetText("x"), m.SetBackColor(Qt::red);
         },
         [](const SpreadModel& m) {
             EXPECT_EQ(m.RowCount(), 1);
             EXPECT_EQ(m.CellText(9, 9), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadModel m;
        c.run(m);
        c.check(m);
    }
}

// Each case starts from five rows with a, a, c, b, d in column 1 and compares the whole list of
// spans, given as column, row, columns, rows. Row 0 is cut off a span: three rows from the header
// leave two from row 1.
TEST(SpreadModel, SpansAreClippedAndFollowTheirRows) {
    struct SpanCase {
        const char* name;
        std::function<void(SpreadModel&)> run;
        std::vector<Span> spans;
    };
    const std::vector<SpanCase> cases = {
        {"past the last row: clipped",
         [](SpreadModel& m) { m.AddCellSpan(3, 3, 1, 9); },
         {{3, 3, 1, 3}}},
        {"from the header row: starts at row 1",
         [](SpreadModel& m) { m.AddCellSpan(3, 0, 1, 3); },
         {{3, 1, 1, 2}}},
        {"fewer than one row: nothing, and the earlier one from there goes",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 2);
             // A count of 0 from the start cell of an earlier span takes that span away. The
             // negative count on the next line starts at a free cell and adds nothing.
             m.AddCellSpan(3, 2, 1, 0);
             m.AddCellSpan(2, 2, 1, -4);
         },
         {}},
        {"declared again from the same cell, larger: replaced",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 2);
             m.AddCellSpan(3, 2, 1, 3);
         },
         {{3, 2, 1, 3}}},
        {"a new span replaces one it overlaps",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 1, 1, 3);
             // Both cover row 3. The earlier span goes as a whole and is not shortened to the rows
             // still free.
             m.AddCellSpan(3, 3, 1, 2);
         },
         {{3, 3, 1, 2}}},
        {"insert above: moves down; inside: grows",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 2);
             m.AddCellSpan(2, 4, 1, 2);
             // The spans at rows 2 and 4 move down to 3 and 5. The next insert, at row 6, falls
             // inside the second, which covers rows 5 and 6, so it grows to three rows while the
             // first stays as it is.
             m.InsertRows(1, 1);
             m.InsertRows(6, 1);
         },
         {{3, 3, 1, 2}, {2, 5, 1, 3}}},
        {"delete above: moves up; its first row: shrinks in place; all of it: gone",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 3);
             m.AddCellSpan(2, 5, 1, 1);  // one cell: nothing to show
             // Rows 2 to 4 move up to 1 to 3. The second delete takes the span's own first row,
             // and the two rows left close up to start at row 1 again.
             m.DeleteRows(1, 1);
             m.DeleteRows(1, 1);
         },
         {{3, 1, 1, 2}}},
        {"delete every row of it",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 2);
             m.DeleteRows(2, 2);
         },
         {}},
        {"fewer rows: clipped",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 4);
             m.SetRowCount(3);
         },
         {{3, 2, 1, 2}}},
        {"sort keeping its rows together: moves with them",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 1, 1, 2);  // rows "a", "a"
             // Descending gives d, c, b, a, a. The two spanned rows go from 1 and 2 to 4 and 5,
             // still neighbours and in their order, so the span goes along.
             m.SortRows(1, 1, 3, 5, {{1, false}});
         },
         {{3, 4, 1, 2}}},
        {"sort pulling its rows apart: dropped",
         [](SpreadModel& m) {
             m.AddCellSpan(3, 2, 1, 3);  // rows "a", "c", "b"
             // Ascending gives a, a, b, c, d. The three spanned rows land on rows 2 to 4 again,
             // but as a, b, c instead of a, c, b, and this change of order is enough to drop the
             // span.
             m.SortRows(1, 1, 3, 5, {{1, true}});
         },
         {}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadModel m;
        Fill(m, {"a", "a", "c", "b", "d"});
        c.run(m);
        EXPECT_EQ(m.Spans(), c.spans);
    }
}

TEST(SpreadModel, ColumnMergesFollowTheTextsAndTheColumnToTheLeft) {
    SpreadModel m;
    Fill(m, {"b", "a", "a", "b", "b"});
    // Equal texts all down column 2 would make one block of five rows if it merged on its own, so
    // any break in it must come from column 1.
    for (int r = 1; r <= 5; ++r) m.SetCellText(2, r, "x");
    m.SetRow(kAll);
    m.SetCol(1), m.SetColMerge(MergeMode::Always);
    m.SetCol(2), m.SetColMerge(MergeMode::Restricted);
    // Column 2 is all "x" but merges only inside column 1's blocks.
    EXPECT_EQ(m.MergedBlocks(),
              (std::vector<Span>{{1, 2, 1, 2}, {1, 4, 1, 2}, {2, 2, 1, 2}, {2, 4, 1, 2}}));

    // Blocks are worked out from the texts as they now stand: after the sort column 1 has blocks
    // of two and three rows, and column 2 follows the new limits.
    m.SortRows(1, 1, 3, 5, {{1, true}});  // a a b b b
    EXPECT_EQ(m.MergedBlocks(),
              (std::vector<Span>{{1, 1, 1, 2}, {1, 3, 1, 3}, {2, 1, 1, 2}, {2, 3, 1, 3}}));

    // A hidden row joins the block around it; a declared span breaks it.
    m.SetRow(4), m.SetRowHidden(true);
    m.SetCol(2), m.SetColMerge(MergeMode::None);
    // The declared span takes row 1 out of the block of the two "a" rows. Row 2 is then alone and
    // makes no block, while rows 3 to 5 stay one block across the hidden row 4.
    m.AddCellSpan(1, 1, 2, 1);
    EXPECT_EQ(m.MergedBlocks(), (std::vector<Span>{{1, 3, 1, 3}}));
}

TEST(SpreadModel, SortsOnTwoKeysNumbersAsNumbers) {
    SpreadModel m;
    m.SetColCount(3);
    const std::vector<std::array<QString, 3>> rows = {
        {"2", "1", "d"}, {"1", "10", "c"}, {"1", "2", "b"}, {"1", "2", "a"}};
    m.SetRowCount(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r)
        for (int c = 1; c <= 3; ++c) m.SetCellText(c, r, rows[size_t(r - 1)][size_t(c - 1)]);
    // Column 2 decides where column 1 is equal. As numbers 2 comes before 10, so b and a stand
    // above c; as texts "10" would have come first.
    m.SortRows(1, 1, 3, 4, {{1, true}, {2, true}});
    EXPECT_EQ(Column(m, 3), (std::vector<QString>{"b", "a", "c", "d"}));  // equal rows keep order

    m.SortRows(1, 1, 3, 4, {{3, false}});
    EXPECT_EQ(Column(m, 3), (std::vector<QString>{"d", "c", "b", "a"}));
    // Only the block's rows move.
    m.SortRows(1, 2, 3, 3, {{3, true}});
    EXPECT_EQ(Column(m, 3), (std::vector<QString>{"d", "b", "c", "a"}));
}

TEST(SpreadModel, SearchFindsTheFirstRowAtOrAfterTheTextWithoutCase) {
    SpreadModel m;
    m.SetColCount(1);
    // The texts are in ascending order when case is ignored, which gives "at or after" its
    // meaning: "bz" is in no row and finds "Cure", the first text that follows it.
    const std::vector<QString> rows = {"Abba", "beatles", "Cure", "cure"};
    m.SetRowCount(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r) m.SetCellText(1, r, rows[size_t(r - 1)]);
    struct Case {
        const char* text;
        int row1;
        int found;
    };
    // "CURE" equals rows 3 and 4 and gives the first of them, while a start at row 4 passes over
    // row 3. Nothing follows "d", which gives -1.
    for (const Case& c : {Case{"a", 1, 1}, Case{"BEA", 1, 2}, Case{"bz", 1, 3}, Case{"CURE", 1, 3},
                          Case{"cure", 4, 4}, Case{"d", 1, -1}}) {
        EXPECT_EQ(m.SearchCol(1, c.row1, m.RowCount(), c.text), c.found) << c.text;
    }
}

TEST(SpreadModel, EqualNeighbouringCaptionsShareOneHeader) {
    // The last argument is the column number of the first caption, so the three "Single" are
    // columns 2 to 4. A caption without an equal neighbour, such as "Son", makes no group.
    EXPECT_EQ(GroupEqualCaptions({"Id", "Single", "Single", "Single", "Son", "", ""}, 1),
              (std::vector<HeaderGroup>{{2, 4, "Single"}}));
    // Counting starts at column 4. The last "L*H" is parted from the first two by "Mime" and does
    // not join them: equal captions must stand side by side.
    EXPECT_EQ(GroupEqualCaptions({"L*H", "L*H", "Mime", "L*H"}, 4),
              (std::vector<HeaderGroup>{{4, 5, "L*H"}}));

    SpreadModel m;
    m.SetColCount(3);
    for (int c = 1; c <= 3; ++c) m.SetCellText(c, 0, c == 1 ? "Id" : "Rôles");
    // The equal captions are already in row 0, but they are grouped only once header merging is
    // switched on.
    EXPECT_TRUE(m.HeaderGroups().empty());
    m.SetHeaderMerge(true);
    EXPECT_EQ(m.HeaderGroups(), (std::vector<HeaderGroup>{{2, 3, "Rôles"}}));
}
