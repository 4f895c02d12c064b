// The property sheet control: categories and read-only lines read back, the description pane
// following the selection, and the scroll position kept across a rebuild of the sheet.
#include "platform/propertygrid/property_grid.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using PropertyGrid::Grid;
using PropertyGrid::Item;
using PropertyGrid::ItemKind;

// A sheet of `categories` expanded categories of five lines each, valued "category.line".
void Fill(Grid& grid, int categories) {
    // Each category takes six rows, its own and five lines, so Fill(grid, 10) gives 60 rows.
    // Values follow the indexes: the first line of the third category is "2.0".
    for (int c = 0; c < categories; ++c) {
        Item* category = grid.AddCategory(QStringLiteral("Cat %1").arg(c));
        for (int l = 0; l < 5; ++l) {
            category->AddLine(ItemKind::Text, QStringLiteral("Line %1").arg(l),
                              QStringLiteral("%1.%2").arg(c).arg(l));
        }
        category->SetExpanded(true);
    }
}

// The row shown at the top of the sheet.
QString TopRowText(Grid& grid) {
    // Looks up the item one pixel inside the viewport's corner and reads its value column. It
    // dereferences the result, so the sheet must have a row there.
    auto* tree = grid.findChild<QTreeWidget*>();
    return tree->itemAt(1, 1)->text(1);
}

// The sheet starts empty and is only 200 pixels high, so the 60 rows that some tests fill in
// cannot all show and the view has to scroll.
class PropertyGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.resize(300, 200);
        grid.show();
    }

    void Select(Item* row) { grid.findChild<QTreeWidget*>()->setCurrentItem(row); }
    // The pane's labels are found by object name; renaming them in the control would make
    // findChild return null here.
    QString HelpCaption() { return grid.findChild<QLabel*>("helpCaption")->text(); }
    QString HelpText() { return grid.findChild<QLabel*>("helpText")->text(); }

    Grid grid;
};

TEST_F(PropertyGridTest, ReadsBackCategoriesAndLinesInTheOrderAdded) {
    Item* name = grid.AddCategory(QStringLiteral("Nom du fichier"));
    Item* file = name->AddLine(ItemKind::Text, QStringLiteral("Fichier"), QStringLiteral("a.mp3"));
    file->SetId(1000);
    file->SetReadOnly(true);
    name->SetExpanded(true);
    Item* dates = grid.AddCategory(QStringLiteral("Dates"));
    dates->AddLine(ItemKind::Text, QStringLiteral("sortie"), QStringLiteral("2001"))->SetId(1011);
    // A caption that looks like markup must come back as it was given, and a negative id must
    // survive as well.
    dates->AddLine(ItemKind::Text, QStringLiteral("<b>x</b>"), QString())->SetId(-5);
    grid.AddCategory(QStringLiteral("=== Parution ==="));

    const QList<Item*> categories = grid.Categories();
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0]->Caption(), "Nom du fichier");
    EXPECT_TRUE(categories[0]->Expanded());
    // Only the first category was expanded, so these checks show that a new category starts
    // collapsed.
    EXPECT_FALSE(categories[1]->Expanded());
    EXPECT_FALSE(categories[2]->Expanded());
    EXPECT_TRUE(categories[2]->Childs().isEmpty());

    const QList<Item*> first = categories[0]->Childs();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->Caption(), "Fichier");
    EXPECT_EQ(first[0]->Value(), "a.mp3");
    EXPECT_EQ(first[0]->Id(), 1000);
    EXPECT_TRUE(first[0]->ReadOnly());

    const QList<Item*> second = categories[1]->Childs();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0]->Value(), "2001");
    EXPECT_EQ(second[0]->Id(), 1011);
    EXPECT_FALSE(second[0]->ReadOnly());
    EXPECT_EQ(second[1]->Caption(), "<b>x</b>");
    EXPECT_EQ(second[1]->Id(), -5);
}

TEST_F(PropertyGridTest, PaneShowsTheDescriptionOfTheSelectedLine) {
    EXPECT_FALSE(grid.HelpVisible());
    grid.SetHelpVisible(true);
    EXPECT_TRUE(grid.HelpVisible());
    Item* category = grid.AddCategory(QStringLiteral("Nom du fichier"));
    Item* file = category->AddLine(ItemKind::Text, QStringLiteral("Fichier"), QStringLiteral("a"));
    file->SetDescription(QStringLiteral("Nom du fichier"));
    Item* other = category->AddLine(ItemKind::Text, QStringLiteral("Autre"), QStringLiteral("b"));
    category->SetExpanded(true);

    Select(file);
    EXPECT_EQ(HelpCaption(), "Fichier");
    EXPECT_EQ(HelpText(), "Nom du fichier");

    Select(other);
    EXPECT_EQ(HelpCaption(), "Autre");
    // This line has no description, so the pane must drop the previous line's text rather than
    // leave it under the new caption.
    EXPECT_EQ(HelpText(), "");

    // A description given to the selected line shows at once.
    other->SetDescription(QStringLiteral("Plus tard"));
    EXPECT_EQ(HelpText(), "Plus tard");

    // The selected line goes with the sheet, so the pane must be emptied too.
    grid.Clear();
    EXPECT_TRUE(grid.Categories().isEmpty());
    EXPECT_EQ(HelpCaption(), "");
    EXPECT_EQ(HelpText(), "");
}

TEST_F(PropertyGridTest, RebuildKeepsTheScrollPosition) {
    Fill(grid, 10);
    // The position counts rows, not pixels, which is why it can be compared with the row
    // arithmetic below.
    grid.SetScrollPosition(13);
    ASSERT_EQ(grid.ScrollPosition(), 13);
    const QString top = TopRowText(grid);
    EXPECT_EQ(top, "2.0");  // six rows to a category: row 13 is the first line of the third

    // Read before Clear(), since an empty sheet has no position to keep.
    const int32_t kept = grid.ScrollPosition();
    grid.Clear();
    // Showing the pane takes height from the tree between the two builds; the same row must still
    // come out on top.
    grid.SetHelpVisible(true);
    Fill(grid, 10);
    // Restored only after the rows are back, because the position is limited by what the sheet
    // holds.
    grid.SetScrollPosition(kept);
    EXPECT_EQ(grid.ScrollPosition(), 13);
    EXPECT_EQ(TopRowText(grid), top);
}

TEST_F(PropertyGridTest, ShorterSheetScrollsAsFarAsItCan) {
    Fill(grid, 10);
    grid.SetScrollPosition(40);
    const int32_t kept = grid.ScrollPosition();
    ASSERT_EQ(kept, 40);

    grid.Clear();
    // Two categories make 12 rows, so position 40 no longer exists and the sheet must settle on a
    // lower one.
    Fill(grid, 2);
    grid.SetScrollPosition(kept);
    EXPECT_LT(grid.ScrollPosition(), kept);
    // A row at the top of the view shows that it did not scroll past the last line into blank
    // space.
    EXPECT_NE(grid.findChild<QTreeWidget*>()->itemAt(1, 1), nullptr);

    grid.Clear();
    grid.SetScrollPosition(kept);
    // With no rows at all the request ends at 0 instead of being remembered.
    EXPECT_EQ(grid.ScrollPosition(), 0);
}

// Long values and captions are shown whole at a sheet's usual width: the value reaches the
// sheet's right edge (or the row's own buttons) and the row grows to hold the wrapped text, an
// address without blanks included.
TEST_F(PropertyGridTest, LongValuesAndCaptionsAreShownWhole) {
    grid.ApplyCommonLook();
    grid.resize(340, 500);
    Item* category = grid.AddCategory(QStringLiteral("Artiste"));
    Item* name = category->AddLine(ItemKind::Text, QStringLiteral("Libellé"),
                                   QStringLiteral("Marie-Christine de La Fontaine-Dupont 40"));
    Item* site =
        category->AddLine(ItemKind::Text, QStringLiteral("Site Web"),
                          QStringLiteral("https://www.example.org/artistes/marie-christine"));
    site->AddButton(1)->SetCaption(QStringLiteral("..."));
    Item* count =
        category->AddLine(ItemKind::Number, QStringLiteral("Nombre maximum de passages"), 3);
    Item* plain = category->AddLine(ItemKind::Text, QStringLiteral("Id"), QStringLiteral("00007"));
    category->SetExpanded(true);
    // Lets the pending resize and layout run, so that the widths and heights measured below are
    // final.
    QCoreApplication::processEvents();

    auto* tree = grid.findChild<QTreeWidget*>();
    // The two columns together fill the viewport exactly, leaving neither a gap at the right nor a
    // part to scroll to.
    EXPECT_EQ(tree->columnWidth(0) + tree->columnWidth(1), tree->viewport()->width());
    // The short value "00007" fits on one line, so its row is the height that the long ones must
    // exceed.
    const int oneLine = tree->visualItemRect(plain).height();
    struct Case {
        Item* line;
        // Column 1 checks the value and column 0 the caption; the number line is there for its
        // long caption.
        int column;
        QString text;
    };
    const Case cases[] = {
        {name, 1, name->Value()}, {site, 1, site->Value()}, {count, 0, count->Caption()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QRect row = tree->visualItemRect(c.line);
        EXPECT_GT(row.height(), oneLine);
        // Room for the text wrapped over the cell's width less its margins (and, for a
        // caption, the two steps of indentation before a line), anywhere in a word if need be.
        const int cell = c.column == 1 ? tree->columnWidth(1) : tree->columnWidth(0) - 40;
        // The height of 10000 only leaves room to wrap downwards; the width decides the result. A
        // value column of 180 pixels leaves 168 for the text after the margins.
        const QRect needed =
            QFontMetrics(tree->font())
                .boundingRect(QRect(0, 0, cell - 12, 10000), Qt::TextWrapAnywhere, c.text);
        EXPECT_GE(row.height(), needed.height());
    }
}

// Rows whose height changes (a picture chosen) move the buttons of the rows below with them:
// each strip of buttons stays on its own row.
TEST_F(PropertyGridTest, ButtonsStayOnTheirRowsWhenAPictureIsChosen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("artiste.png"));
    // At 90 pixels high the picture is taller than a line of text, so choosing it makes its row
    // grow and pushes the rows below down.
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(file));
    grid.SetPictureChooser([file](QWidget*) { return file; });
    grid.resize(340, 500);

    Item* pictures = grid.AddCategory(QStringLiteral("Image"));
    Item* picture = pictures->AddLine(ItemKind::Picture, QStringLiteral("Image"), QString());
    pictures->SetExpanded(true);
    Item* protection = grid.AddCategory(QStringLiteral("Artiste protégé"));
    protection->AddLine(ItemKind::YesNo, QStringLiteral("Actif"), false);
    protection->SetExpanded(true);
    Item* forbidden = grid.AddCategory(QStringLiteral("Artistes interdits"));
    forbidden->FirstButton()->SetCaption(QStringLiteral("Saisie"));
    Item* exclusion = forbidden->AddLine(ItemKind::Text, QStringLiteral("Exclusion"), QString());
    exclusion->AddButton(1)->SetCaption(QStringLiteral("RAZ"));
    forbidden->SetExpanded(true);
    auto* tree = grid.findChild<QTreeWidget*>();

    // The assertion inside leaves only this function, not the test, so a missing strip is reported
    // and the test goes on.
    auto expectOnTheirRows = [&] {
        for (Item* row : {picture, forbidden, exclusion}) {
            // The strip is attached to column 0, although it is expected to reach the right edge
            // of the sheet.
            QWidget* strip = tree->itemWidget(row, 0);
            ASSERT_NE(strip, nullptr) << row->Caption().toStdString();
            const QRect place = tree->visualItemRect(row);
            // The x coordinate is the row's own, so only the height is tested: the middle of the
            // strip must lie within its row.
            EXPECT_TRUE(place.contains(QPoint(place.center().x(), strip->geometry().center().y())))
                << row->Caption().toStdString();
            // QRect::right() is left plus width minus one, so in a viewport 300 wide a strip that
            // touches the edge ends at 299.
            EXPECT_EQ(strip->geometry().right(), tree->viewport()->width() - 1);
        }
    };
    QCoreApplication::processEvents();
    expectOnTheirRows();

    const QList<QToolButton*> buttons = tree->itemWidget(picture, 0)->findChildren<QToolButton*>();
    // Guards buttons[0] below, and shows that the search inside the strip found the picture's own
    // button only.
    ASSERT_EQ(buttons.size(), 1);
    buttons[0]->click();
    ASSERT_FALSE(picture->Picture().isNull());
    // The new row height takes effect when the layout runs, so the events are processed before the
    // strips are measured again.
    QCoreApplication::processEvents();
    expectOnTheirRows();
}

}  // namespace
