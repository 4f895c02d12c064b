// The property sheet control's editing: the editor each line kind gets, events raised for the
// user's edits and buttons only, hidden lines keeping their values, lines found by id.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/propertygrid/property_grid.h"

namespace {

using PropertyGrid::Button;
using PropertyGrid::Grid;
using PropertyGrid::Item;
using PropertyGrid::ItemKind;

// Each test gets its own shown Grid with one expanded category. The helpers act on the tree view
// inside the grid, so edits and clicks take the same path as a user's and raise the same signals.
// Column 0 of the tree holds captions and column 1 holds values.
class PropertyGridEditingTest : public ::testing::Test {
protected:
    // The grid is shown and the category expanded before a test adds lines, because a row under a
    // collapsed parent has no rectangle to click and no cell to place an editor in.
    void SetUp() override {
        grid.resize(400, 300);
        grid.show();
        category = grid.AddCategory(QStringLiteral("Artiste"));
        category->SetExpanded(true);
    }

    // Returns the first tree widget found among the grid's descendants; the helpers rely on it
    // being the one that shows the lines.
    QTreeWidget* Tree() { return grid.findChild<QTreeWidget*>(); }

    // Opens the value editor of a line as a click would; none when the line has no editor.
    QWidget* OpenEditor(Item* line) {
        // Making the value cell current may already open its editor, depending on the view's edit
        // triggers, so the next step checks before asking for one.
        Tree()->setCurrentItem(line, 1);
        const QModelIndex index = Tree()->currentIndex();
        // QAbstractItemView::edit() logs a warning when editing cannot start, so lines without the
        // editable flag are skipped and give a null result instead.
        if (Tree()->indexWidget(index) == nullptr && (line->flags() & Qt::ItemIsEditable) != 0)
            Tree()->edit(index);
        // An open editor is registered as the widget of its index, so this returns it, or null
        // when none was opened.
        return Tree()->indexWidget(index);
    }

    // Clicks the check box of a yes/no line where the style draws it.
    void ClickCheckBox(Item* line) {
        const QRect row = Tree()->visualItemRect(line);
        QStyleOptionViewItem option;
        option.initFrom(Tree());
        // The row rectangle spans both columns, so left and width come from the second header
        // section while top and height come from the row. The result is the value cell in viewport
        // coordinates.
        option.rect = QRect(Tree()->header()->sectionViewportPosition(1), row.top(),
                            Tree()->columnWidth(1), row.height());
        // Without this feature the style reserves no room for a check box and returns no usable
        // rectangle to aim at.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        // The style decides where the box sits, so asking it keeps the click on target whatever
        // style the tests run under.
        const QRect box =
            Tree()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, Tree());
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, box.center());
    }

    // Leaves the editor the way focus moving elsewhere does: its value goes to the line.
    void Leave(QWidget* editor) {
        // The commit must come first: closing detaches the editor from its cell, and a later
        // commit would have no line to write to.
        emit Tree()->itemDelegate()->commitData(editor);
        emit Tree()->itemDelegate()->closeEditor(editor);
    }

    // The fixture holds the grid by value, while lines and categories are plain pointers into it.
    // After grid.Clear() such pointers must not be used.
    Grid grid;
    Item* category = nullptr;
};

// Runs one table of line kinds and settings through OpenEditor. The lines pile up in the same
// category, and each case looks only at the line it has just added.
TEST_F(PropertyGridEditingTest, EachKindGetsItsEditor) {
    struct Case {
        const char* name;
        ItemKind kind;
        QVariant value;
        // Runs after the line is added and before its editor opens, so the editor has to reflect
        // these settings. An empty function means the kind needs none.
        std::function<void(Item*)> setUp;
        const char* editorClass;  // nullptr: no in-place editor
    };
    // For text lines, flags 0 and 2 both give no editor while 3 gives a QLineEdit, so the 2 alone
    // does not make the value editable.
    const std::vector<Case> cases = {
        {"text", ItemKind::Text, "abc", {}, "QLineEdit"},
        {"number", ItemKind::Number, 5, [](Item* l) { l->SetRange(0, 23); }, "QSpinBox"},
        {"yes/no", ItemKind::YesNo, true, {}, nullptr},  // turned over in place
        {"date", ItemKind::Date, QDate(2001, 2, 3), {}, "QDateEdit"},
        {"list", ItemKind::List, 1, [](Item* l) { l->AddChoice("Oui", 1); }, "QComboBox"},
        {"picture", ItemKind::Picture, "", {}, nullptr},
        {"read-only", ItemKind::Text, "x", [](Item* l) { l->SetReadOnly(true); }, nullptr},
        {"flags 0", ItemKind::Text, "x", [](Item* l) { l->SetFlags(0); }, nullptr},
        {"flags 2", ItemKind::Text, "x", [](Item* l) { l->SetFlags(2); }, nullptr},
        {"flags 3", ItemKind::Text, "x", [](Item* l) { l->SetFlags(3); }, "QLineEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item* line = category->AddLine(c.kind, QStringLiteral("L"), c.value);
        if (c.setUp) c.setUp(line);
        EXPECT_EQ(line->Kind(), c.kind);
        QWidget* editor = OpenEditor(line);
        if (c.editorClass == nullptr) {
            EXPECT_EQ(editor, nullptr);
        } else {
            // A failed ASSERT ends the whole test, so the remaining cases do not run; it is needed
            // because the next check dereferences the editor.
            ASSERT_NE(editor, nullptr);
            // className() names the most derived class that declares Q_OBJECT, so replacing an
            // editor with such a subclass means changing the table.
            EXPECT_STREQ(editor->metaObject()->className(), c.editorClass);
        }
    }
}

TEST_F(PropertyGridEditingTest, EditorsTakeTheLinesRangeMaskAndValue) {
    Item* minutes = category->AddLine(ItemKind::Number, QStringLiteral("Minute"), 12);
    // QSpinBox has a default maximum of 99, so a maximum of 58 in the editor can only have come
    // from this range.
    minutes->SetRange(0, 58);
    // qobject_cast gives null both for a missing editor and for one of another class, so the
    // single assertion below covers both.
    auto* spin = qobject_cast<QSpinBox*>(OpenEditor(minutes));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 58);
    EXPECT_EQ(spin->value(), 12);

    Item* duration = category->AddLine(ItemKind::Text, QStringLiteral("Durée"), QString());
    // The editor joins the mask and the blank character of the second argument into Qt's own form:
    // "000:00" and "_" become "000:00;_".
    duration->SetMask(QStringLiteral("000:00"), QStringLiteral("___:__"));
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(duration));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->inputMask(), "000:00;_");
    // Opened and left untouched, a blank masked line stays blank.
    Leave(edit);
    // An untouched QLineEdit with this mask returns ":" from text(), since the separator is part
    // of the mask. The line must store an empty string, not that lone colon.
    EXPECT_EQ(duration->Value(), "");
}

TEST_F(PropertyGridEditingTest, UserEditRaisesValueChangedButProgramSetDoesNot) {
    // Both spies exist before the line does, so the zero count below covers AddLine as well as
    // SetValue.
    QSignalSpy changed(&grid, &Grid::ValueChanged);
    QSignalSpy editing(&grid, &Grid::EditChanged);
    Item* name = category->AddLine(ItemKind::Text, QStringLiteral("Nom"), QStringLiteral("A"));
    name->SetValue(QStringLiteral("B"));
    EXPECT_EQ(name->Value(), "B");
    EXPECT_EQ(changed.count(), 0);

    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(name));
    ASSERT_NE(edit, nullptr);
    // With the old text selected, the first key replaces it in a single change, so three keys give
    // exactly three EditChanged signals: "Z", "Za", "Zap".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Zap"));
    EXPECT_EQ(editing.count(), 3);
    EXPECT_EQ(changed.count(), 0);
    Leave(edit);
    // Typing alone raised no ValueChanged; leaving the editor raises one for the whole edit. The
    // assertion guards the indexing of changed[0] below.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<Item*>(), name);
    EXPECT_EQ(name->Value(), "Zap");

    Item* yes = category->AddLine(ItemKind::YesNo, QStringLiteral("Protégé"), false);
    ClickCheckBox(yes);
    // The spy counts across the whole test: one signal from the text line plus one from this
    // click.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(yes->Data().toBool());
    // Data() holds the boolean, while Value() gives its text form, here "True".
    EXPECT_EQ(yes->Value(), "True");
}

// One click on the box turns a yes/no line over, and the line shows one box only: none comes
// with the click. A read-only line does not turn over; the space bar turns the current one.
TEST_F(PropertyGridEditingTest, AYesNoLineTurnsOverWithOneClick) {
    QSignalSpy changed(&grid, &Grid::ValueChanged);
    Item* active = category->AddLine(ItemKind::YesNo, QStringLiteral("Actif"), false);
    Item* locked = category->AddLine(ItemKind::YesNo, QStringLiteral("Verrou"), true);
    locked->SetReadOnly(true);
    active->FirstButton();  // the sheets give yes/no lines their built-in button: it is the box

    // The line starts at false, so the first click must give true and the second false. After each
    // one the grid must hold no check box or tool button widget, as the box is painted by the
    // style.
    for (const bool expected : {true, false}) {
        ClickCheckBox(active);
        EXPECT_EQ(active->Data().toBool(), expected);
        EXPECT_TRUE(grid.findChildren<QCheckBox*>().isEmpty());
        EXPECT_TRUE(grid.findChildren<QToolButton*>().isEmpty());
    }
    EXPECT_EQ(changed.count(), 2);

    // The locked line starts at true; if read-only were ignored, the click would turn it to false
    // and raise a third signal.
    ClickCheckBox(locked);
    EXPECT_TRUE(locked->Data().toBool());
    EXPECT_EQ(changed.count(), 2);

    // The key acts on the current row, and the click on the locked line may have moved it, so the
    // active line is made current again.
    Tree()->setCurrentItem(active, 1);
    QTest::keyClick(Tree()->viewport(), Qt::Key_Space);
    EXPECT_TRUE(active->Data().toBool());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PropertyGridEditingTest, ListIndexesFromOneAndValueMatchingNoChoice) {
    Item* period =
        category->AddLine(ItemKind::List, QStringLiteral("Période"), QStringLiteral("2"));
    period->AddChoice(QStringLiteral("Jour"), 1);
    period->AddChoice(QStringLiteral("Semaine"), 2);
    period->AddChoice(QStringLiteral("Mois"), 3);
    EXPECT_EQ(period->ChoiceCount(), 3);
    // The value was given as the text "2" before any choice existed. It still resolves to the
    // number 2, which picks the choice numbered 2, "Semaine", and not the one at position 2.
    EXPECT_EQ(period->Data(), QVariant(2));
    EXPECT_EQ(period->text(1), "Semaine");

    auto* combo = qobject_cast<QComboBox*>(OpenEditor(period));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Semaine");
    QSignalSpy changed(&grid, &Grid::ValueChanged);
    // Position 0 in the box is "Jour", whose own index is 1, so the line must store 1. Setting the
    // position from code does not emit activated, hence the explicit signal that stands for the
    // user's pick.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(period->Data(), QVariant(1));
    // The pick reaches the line at once, before the editor is left.
    EXPECT_EQ(changed.count(), 1);
    Leave(combo);

    // A stored index with no choice is kept as it is, and shows as no choice; the box selects
    // nothing and, left untouched, writes nothing back.
    Item* quota = category->AddLine(ItemKind::List, QStringLiteral("Quota"), QStringLiteral("7"));
    quota->AddChoice(QStringLiteral("Français"), 0);
    quota->AddChoice(QStringLiteral("Etranger"), 1);
    EXPECT_EQ(quota->Value(), "7");
    EXPECT_EQ(quota->text(1), "");
    auto* quotaBox = qobject_cast<QComboBox*>(OpenEditor(quota));
    ASSERT_NE(quotaBox, nullptr);
    EXPECT_EQ(quotaBox->currentIndex(), -1);
    Leave(quotaBox);
    // With nothing selected the box has position -1; committing that would lose the stored 7.
    EXPECT_EQ(quota->Data(), QVariant(7));
    // Still the one signal from the first list: neither leaving its box after the pick nor leaving
    // the untouched box raised another.
    EXPECT_EQ(changed.count(), 1);

    quota->ClearChoices();
    EXPECT_EQ(quota->ChoiceCount(), 0);
}

TEST_F(PropertyGridEditingTest, HiddenLineKeepsItsValue) {
    Item* codes =
        category->AddLine(ItemKind::Text, QStringLiteral("Codes"), QStringLiteral("AB CD"));
    codes->SetHidden(true);
    EXPECT_TRUE(codes->Hidden());
    EXPECT_EQ(codes->Value(), "AB CD");
    // A value set while the line is hidden must be accepted too, and be there when the line is
    // shown again.
    codes->SetValue(QStringLiteral("EF"));
    codes->SetHidden(false);
    EXPECT_FALSE(codes->Hidden());
    EXPECT_EQ(codes->Value(), "EF");
}

TEST_F(PropertyGridEditingTest, FindsLinesByIdAtAnyDepth) {
    category->SetId(2900);
    Item* level = category;
    // Each line is added under the previous one, giving a chain with ids 2001 to 2004. Afterwards
    // level points at the deepest, "L4", so finding 2004 needs a search through all the levels.
    for (int16_t depth = 1; depth <= 4; ++depth) {
        level = level->AddLine(ItemKind::Text, QStringLiteral("L%1").arg(depth), QString());
        level->SetId(int16_t(2000 + depth));
    }
    grid.AddCategory(QStringLiteral("Autre"))->SetId(2901);
    EXPECT_EQ(grid.FindItem(2900), category);
    EXPECT_EQ(grid.FindItem(2004), level);
    EXPECT_EQ(grid.FindItem(2004)->Caption(), "L4");
    EXPECT_EQ(grid.FindItem(2901)->Caption(), "Autre");
    EXPECT_EQ(grid.FindItem(1234), nullptr);
    // The pointers held in category and level are not used from here on; only the lookup by id is,
    // and it must find nothing.
    grid.Clear();
    EXPECT_EQ(grid.FindItem(2004), nullptr);
}

TEST_F(PropertyGridEditingTest, ButtonsRaiseTheirIdAndLine) {
    QSignalSpy pressed(&grid, &Grid::InplaceButtonDown);
    Item* exclusion = category->AddLine(ItemKind::Text, QStringLiteral("Exclusion"), QString());
    exclusion->SetFlags(0);
    Button* reset = exclusion->AddButton(1);
    reset->SetCaption(QStringLiteral("RAZ"));
    reset->SetTooltip(QStringLiteral("Remise à zéro de l'exclusion"));
    exclusion->AddButton(2)->SetCaption(QStringLiteral("..."));
    // The category's button is reached through FirstButton() without an AddButton call, and its id
    // reads 0 below, while the exclusion line's buttons carry the ids given to AddButton.
    category->SetFlags(2);
    category->FirstButton()->SetCaption(QStringLiteral("Saisie"));

    // Presses the first button that matches and returns at once, so a call makes one press at
    // most. An empty tooltip matches any button; false means none was found.
    auto clickButton = [this](const QString& caption, const QString& tooltip = QString()) {
        for (QToolButton* button : grid.findChildren<QToolButton*>()) {
            if (button->text() == caption && (tooltip.isEmpty() || button->toolTip() == tooltip)) {
                button->click();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(clickButton(QStringLiteral("RAZ"), QStringLiteral("Remise à zéro de l'exclusion")));
    ASSERT_TRUE(clickButton(QStringLiteral("Saisie")));
    ASSERT_EQ(pressed.count(), 2);
    // The signal carries only the button; a handler reads Id() and Line() to learn what was
    // pressed and where.
    auto* first = pressed[0][0].value<Button*>();
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(first->Line(), exclusion);
    auto* second = pressed[1][0].value<Button*>();
    EXPECT_EQ(second->Id(), 0);
    EXPECT_EQ(second->Line(), category);
    EXPECT_EQ(exclusion->Buttons().size(), 2);
}

// What is typed in an editor still open is the user's value as much as what Enter confirmed: the
// program commits it before reading, and a button of the sheet does the same before its handler.
TEST_F(PropertyGridEditingTest, AnOpenEditorIsCommittedAsEnterWouldCommitIt) {
    struct Case {
        const char* name;
        ItemKind kind;
        QVariant before;
        std::function<void(Item*)> setUp;
        std::function<void(QWidget*)> type;  // none: opened, nothing typed
        QString after;
    };
    // Builds a typing step that replaces the editor's content. The inner function keeps only the
    // pointer to the text, which is fine for the string literals passed here but not for a
    // temporary buffer.
    const auto typed = [](const char* text) {
        return [text](QWidget* editor) {
            if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
            if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->selectAll();
            QTest::keyClicks(editor, QString::fromUtf8(text));
        };
    };
    // In the masked case the five digits of "00345" fill the five places and the colon is skipped,
    // giving "003:45". The date is read back day first: 6 May 2024 gives "06/05/2024".
    const std::vector<Case> cases{
        {"text", ItemKind::Text, "LAVAL", {}, typed("XYZ"), "XYZ"},
        {"masked text", ItemKind::Text, "", [](Item* l) { l->SetMask("000:00", "___:__"); },
         typed("00345"), "003:45"},
        {"number", ItemKind::Number, 5, [](Item* l) { l->SetRange(0, 99); }, typed("42"), "42"},
        {"date",
         ItemKind::Date,
         QDate(2001, 2, 3),
         {},
         [](QWidget* editor) { static_cast<QDateEdit*>(editor)->setDate(QDate(2024, 5, 6)); },
         "06/05/2024"},
        {"opened only", ItemKind::Text, "LAVAL", {}, {}, "LAVAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each case starts the count at zero again.
        QSignalSpy changed(&grid, &Grid::ValueChanged);
        Item* line = category->AddLine(c.kind, QStringLiteral("Tri / Libellé"), c.before);
        if (c.setUp) c.setUp(line);
        QWidget* editor = OpenEditor(line);
        ASSERT_NE(editor, nullptr);
        if (c.type) c.type(editor);
        EXPECT_EQ(changed.count(), 0) << "nothing confirmed yet";

        grid.CommitEditor();

        EXPECT_EQ(line->Value(), c.after);
        // A case with a typing step expects one signal; "opened only" has none and expects zero,
        // as committing an unchanged value is no edit.
        EXPECT_EQ(changed.count(), c.type ? 1 : 0);
        EXPECT_EQ(Tree()->indexWidget(Tree()->currentIndex()), nullptr) << "the editor is closed";
        grid.CommitEditor();  // nothing open: nothing happens
        EXPECT_EQ(changed.count(), c.type ? 1 : 0);
    }

    // A button of the sheet: its handler sees the value typed.
    Item* label = category->AddLine(ItemKind::Text, QStringLiteral("Libellé"), "Marie");
    Item* withButton = category->AddLine(ItemKind::Text, QStringLiteral("Note"), QString());
    withButton->SetFlags(0);
    withButton->AddButton(1)->SetCaption(QStringLiteral("Note"));
    QString seen;
    // This handler stays connected to the end of the test, so the second press below would fill
    // seen again if it got as far as the signal.
    QObject::connect(&grid, &Grid::InplaceButtonDown, &grid,
                     [&](Button*) { seen = label->Value(); });
    // The editor is left open on purpose: only the button press can bring the typed text into the
    // line before the handler reads it.
    typed("Marie Laval")(OpenEditor(label));
    for (QToolButton* button : grid.findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("Note")) button->click();
    }
    EXPECT_EQ(seen, "Marie Laval");

    // A line whose handler rebuilds the sheet takes the button's row with it: the press ends
    // there.
    QObject::connect(&grid, &Grid::ValueChanged, &grid, [this] { grid.Clear(); });
    seen.clear();
    // The text differs from the stored "Marie Laval", so the commit raises ValueChanged, whose
    // handler clears the sheet while the press is still under way.
    typed("Autre")(OpenEditor(label));
    // The button is found first and clicked outside the loop, because the click removes the rows
    // and could leave the list with pointers to deleted buttons.
    QToolButton* note = nullptr;
    for (QToolButton* button : grid.findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("Note")) note = button;
    }
    ASSERT_NE(note, nullptr);
    note->click();
    // Still empty, so InplaceButtonDown was not raised for a button whose row had gone.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(grid.Categories().isEmpty());
}

TEST_F(PropertyGridEditingTest, PictureButtonLoadsTheChosenFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a.png"));
    // Width and height differ, so the size check below would also notice them being swapped.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    const QString notPicture = dir.filePath(QStringLiteral("b.jpg"));
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    QString answer;
    // Replaces the file dialog. The answer is captured by reference so the test can change it
    // before each press; the grid outlives this variable, so the chooser must not run after the
    // test body ends.
    grid.SetPictureChooser([&answer](QWidget*) { return answer; });
    QSignalSpy changed(&grid, &Grid::ValueChanged);
    Item* picture = category->AddLine(ItemKind::Picture, QStringLiteral("Image"), QString());
    // A picture line comes with its one button, without any AddButton call.
    ASSERT_EQ(picture->Buttons().size(), 1);
    auto* chooser = grid.findChild<QToolButton*>();
    ASSERT_NE(chooser, nullptr);

    // A cancelled choice or a file that is no picture leaves the line as it was.
    for (const QString& refused : {QString(), notPicture}) {
        answer = refused;
        chooser->click();
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(picture->Picture().isNull());
    }
    answer = good;
    chooser->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(picture->Picture().size(), QSize(4, 3));
    // The path is not compared with the chosen file; the test asks only that it is set and that
    // Value() returns the same.
    EXPECT_FALSE(picture->PicturePath().isEmpty());
    EXPECT_EQ(picture->Value(), picture->PicturePath());
}

TEST_F(PropertyGridEditingTest, CommonLookAndTallRows) {
    grid.ApplyCommonLook();
    EXPECT_EQ(grid.font().family(), "Arial");
    EXPECT_EQ(grid.font().pointSize(), 10);
    const int viewport = Tree()->viewport()->width();
    // The caption column takes 45% of the viewport, give or take a pixel for rounding: a width of
    // 398 gives 179.1, so 179 passes.
    EXPECT_NEAR(Tree()->columnWidth(0), viewport * 0.45, 1.0);

    Item* plain = category->AddLine(ItemKind::Text, QStringLiteral("Un"), QString());
    Item* tall = category->AddLine(ItemKind::Text, QStringLiteral("Liste"), QString());
    tall->SetRowHeight(40);
    tall->SetTextLines(8);
    // Lays the rows out now, so that the heights compared below already include the new settings.
    Tree()->doItemsLayout();
    // If a plain row were 20 pixels high, the tall one would have to exceed 80, so the row height
    // of 40 would not be enough without the eight text lines.
    EXPECT_GT(Tree()->visualItemRect(tall).height(), 4 * Tree()->visualItemRect(plain).height());
}

}  // namespace
