// The property sheet control of the main window: categories of lines, each line with a caption,
// a typed value and its in-place editor, a numeric id, in-place buttons and a description that a
// pane under the lines shows for the selected line. The sheets are rebuilt, never updated.
#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QTreeWidgetItem>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class QTreeWidget;

namespace PropertyGrid {

class Grid;
class Item;

// The kind of a line, by the code the sheets pass when they add it.
enum class ItemKind : int16_t {
    Text = 0,     // text (numbers shown as text too); masked entry when a mask is set
    Number = 1,   // 16-bit integer within the line's range
    YesNo = 2,    // Boolean
    Date = 6,     // date
    Picture = 7,  // a picture and the file it came from
    List = 8,     // the index of the chosen choice; a value that is none shows as no choice
};

// Button flags of a line: an edit box, a built-in button, both or neither.
constexpr int16_t kFlagEdit = 1;
constexpr int16_t kFlagButton = 2;

// An in-place button at the right of a line's value. The line owns it.
class Button {
public:
    // 0 for the built-in button of the line; 1, 2, 3 for the added ones.
    int16_t Id() const { return id_; }
    Item* Line() const { return line_; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QString Tooltip() const { return tooltip_; }
    void SetTooltip(const QString& tooltip);

private:
    friend class Item;
    Button(Item* line, int16_t id) : line_(line), id_(id) {}

    Item* line_;
    int16_t id_;
    QString caption_;
    QString tooltip_;
    QToolButton* widget_ = nullptr;
};

// A choice of a list line.
struct Choice {
    QString caption;
    int32_t index = 0;
};

// A row of the sheet: a category (top level, no value) or a line below one. The tree owns it:
// removing all categories deletes every row, so a sheet keeps no row across a rebuild.
class Item : public QTreeWidgetItem {
public:
    ~Item() override;

    // Appends a line to this category (or line) and returns it. The value is read as the kind
    // wants it: a number or a one-character text for a list, a path for a picture.
    Item* AddLine(ItemKind kind, const QString& caption, const QVariant& value);

    ItemKind Kind() const { return kind_; }
    QString Caption() const { return text(0); }

    // The value as the kind holds it (text, int, bool, QDate, picture path, list index) and as
    // text. Setting it from the program raises no event.
    QVariant Data() const { return value_; }
    QString Value() const;
    void SetValue(const QVariant& value);

    int16_t Id() const { return id_; }
    void SetId(int16_t id) { id_ = id; }

    QString Description() const;
    void SetDescription(const QString& description);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // A hidden line is not shown and keeps its value.
    bool Hidden() const { return isHidden(); }
    void SetHidden(bool hidden) { setHidden(hidden); }

    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }

    int16_t Flags() const { return flags_; }
    void SetFlags(int16_t flags);

    // List lines.
    void AddChoice(const QString& caption, int32_t index);
    void ClearChoices();
    int ChoiceCount() const { return int(choices_.size()); }
    const std::vector<Choice>& Choices() const { return choices_; }

    // Number lines.
    void SetRange(int16_t lower, int16_t upper);
    int16_t Lower() const { return lower_; }
    int16_t Upper() const { return upper_; }

    // Text lines: how many characters the user may type (0: no limit), so that a line never
    // takes more than the field that stores it.
    void SetMaxLength(int length) { maxLength_ = std::max(0, length); }
    int MaxLength() const { return maxLength_; }

    // Typed-entry mask ("000:00") and the prompt that shows its blanks ("___:__").
    void SetMask(const QString& mask, const QString& prompt);
    QString Mask() const { return mask_; }

    // A taller row showing several text lines.
    void SetRowHeight(int16_t height);
    void SetTextLines(int16_t lines);

    // Picture lines: the picture itself and the file it was loaded from (Windows form).
    QImage Picture() const { return picture_; }
    // Shown as a thumbnail before the path.
    void SetPicture(const QImage& picture);
    QString PicturePath() const { return picturePath_; }
    void SetPicturePath(const QString& path);

    // The built-in button, made on first use; then the added buttons in the order added.
    Button* FirstButton();
    Button* AddButton(int16_t id);
    QList<Button*> Buttons() const;

    // Colours of the caption and value columns, as the read-only styling paints them.
    void SetCaptionColors(const QColor& back, const QColor& fore);
    void SetValueColors(const QColor& back, const QColor& fore);

    // The lines directly below this row, in the order they were added.
    QList<Item*> Childs() const;

private:
    friend class Grid;
    friend class Button;
    friend class Delegate;
    Item(ItemKind kind, const QString& caption);

    Grid* Owner() const;
    void ShowValue();
    void ShowButtons();
    void ShowRowHeight();
    void FitButtons();

    ItemKind kind_ = ItemKind::Text;
    QVariant value_;
    int16_t id_ = 0;
    bool readOnly_ = false;
    int16_t flags_ = kFlagEdit;
    std::vector<Choice> choices_;
    int16_t lower_ = INT16_MIN;
    int16_t upper_ = INT16_MAX;
    int maxLength_ = 0;
    QString mask_;
    QString prompt_;
    int16_t rowHeight_ = 0;
    int16_t textLines_ = 0;
    QImage picture_;
    QString picturePath_;
    std::vector<std::unique_ptr<Button>> buttons_;
};

class Grid : public QWidget {
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);

    // Appends a category at the end of the sheet and returns it.
    Item* AddCategory(const QString& caption);
    // Removes every category and its lines: the sheet is empty.
    void Clear();
    QList<Item*> Categories() const;
    // Hands what the open in-place editor holds to its line as the user's value, as Enter would
    // (ValueChanged when it differs), and closes the editor; nothing when no editor is open. Code
    // that reads what the user entered calls it first: text still being typed was entered too.
    void CommitEditor();
    // The line with this id at any depth, or none.
    Item* FindItem(int16_t id) const;

    // The vertical scroll position: the index of the first visible row among the rows shown.
    // Setting it after a rebuild shows the sheet from that row again (or from as near as the new
    // content allows).
    int32_t ScrollPosition() const;
    void SetScrollPosition(int32_t position);

    // The description pane under the lines; hidden until switched on.
    bool HelpVisible() const;
    void SetHelpVisible(bool visible);

    // The common look of the sheets: Arial 10, panel colours, caption column 0.45 of the width.
    void ApplyCommonLook();
    // The caption column's share of the width, kept when the grid is resized.
    void SetSplitterFraction(double fraction);

    // Picks a picture file for a picture line; answers a native path or empty when cancelled.
    // The message-box layer's file dialog unless replaced.
    using PictureChooser = std::function<QString(QWidget* parent)>;
    void SetPictureChooser(PictureChooser chooser) { chooser_ = std::move(chooser); }

signals:
    // Raised by the user's doing only, never by a value the program sets.
    void ValueChanged(PropertyGrid::Item* line);
    void EditChanged(PropertyGrid::Item* line);
    void InplaceButtonDown(PropertyGrid::Button* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Item;
    friend class Delegate;
    void ShowHelpOf(QTreeWidgetItem* row);
    void Press(Button* button);
    void ChoosePicture(Item* line);
    void CommitByUser(Item* line, const QVariant& value);
    void PlaceSplitter();

    QTreeWidget* tree_;
    QWidget* help_;
    QLabel* helpCaption_;
    QLabel* helpText_;
    double splitter_ = 0.5;
    PictureChooser chooser_;
    int clears_ = 0;  // how many times the sheet was emptied
};

}  // namespace PropertyGrid
