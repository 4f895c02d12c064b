// The property sheet control: a three-column tree (caption, value, buttons) with categories at
// the top level, an editor per line kind, and a description pane that follows the selected row.
#include "platform/propertygrid/property_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/paths/path_mapper.h"

namespace PropertyGrid {

namespace {

constexpr int kDescriptionRole = Qt::UserRole;
constexpr int kCaptionColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kButtonColumn = 2;
constexpr int kThumbnailHeight = 48;
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// Set on an editor once the user changed it: an editor merely opened and left hands nothing
// back, so a blank date or a masked blank never becomes a value nobody chose.
const char* const kEditedProperty = "kx7Edited";

void MarkEdited(QObject* editor) {
    editor->setProperty(kEditedProperty, true);
}

const QColor kPanelBlue(115, 150, 190);
const QColor kLightYellow(255, 239, 178);
constexpr double kCommonSplitter = 0.45;

// The tree, with the index-to-row mapping the delegate needs.
class Tree : public QTreeWidget {
public:
    using QTreeWidget::itemFromIndex;
    using QTreeWidget::QTreeWidget;

    // Called when the tree's width changes, which happens without the grid's own resize when
    // the grid is first laid out.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTreeWidget::resizeEvent(event);
        if (resized) resized();
    }
};

// The value of a list line: the index as a number when it reads as one, else kept as given so
// that a value matching no choice is neither lost nor turned into choice 0.
QVariant ListValue(const QVariant& value) {
    bool ok = false;
    const int index = value.toString().trimmed().toInt(&ok);
    return ok ? QVariant(index) : value;
}

QVariant Normalised(ItemKind kind, const QVariant& value) {
    switch (kind) {
        case ItemKind::Number: return value.toInt();
        case ItemKind::YesNo: return value.toBool();
        case ItemKind::Date:
            if (value.typeId() == QMetaType::QDate) return value;
            return QDate::fromString(value.toString(), kDateFormat);
        case ItemKind::List: return ListValue(value);
        case ItemKind::Text:
        case ItemKind::Picture: break;
    }
    return value.toString();
}

}  // namespace

// Makes the in-place editor of a line's value and hands the user's value back to the grid.
class Delegate : public QStyledItemDelegate {
public:
    Delegate(Grid* grid, Tree* tree) : QStyledItemDelegate(tree), grid_(grid), tree_(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                          const QModelIndex& index) const override {
        Item* line = LineAt(index);
        if (line == nullptr || index.column() != kValueColumn || line->parent() == nullptr ||
            line->ReadOnly() || (line->Flags() & kFlagEdit) == 0) {
            return nullptr;
        }
        switch (line->Kind()) {
            case ItemKind::Text: {
                auto* edit = new QLineEdit(parent);
                if (!line->mask_.isEmpty()) {
                    const QChar blank = line->prompt_.isEmpty() ? QChar(' ') : line->prompt_[0];
                    edit->setInputMask(line->mask_ + u';' + blank);
                }
                connect(edit, &QLineEdit::textEdited, grid_, [grid = grid_, line, edit] {
                    MarkEdited(edit);
                    emit grid->EditChanged(line);
                });
                return edit;
            }
            case ItemKind::Number: {
                auto* spin = new QSpinBox(parent);
                spin->setRange(line->Lower(), line->Upper());
                connect(spin, &QSpinBox::textChanged, grid_, [grid = grid_, line, spin] {
                    MarkEdited(spin);
                    emit grid->EditChanged(line);
                });
                return spin;
            }
            case ItemKind::YesNo: {
                auto* check = new QCheckBox(parent);
                check->setAutoFillBackground(true);
                connect(check, &QCheckBox::clicked, this, [this, check] {
                    MarkEdited(check);
                    emit const_cast<Delegate*>(this)->commitData(check);
                });
                return check;
            }
            case ItemKind::Date: {
                auto* date = new QDateEdit(parent);
                date->setDisplayFormat(kDateFormat);
                date->setCalendarPopup(true);
                connect(date, &QDateEdit::dateChanged, date, [date] { MarkEdited(date); });
                return date;
            }
            case ItemKind::List: {
                auto* combo = new QComboBox(parent);
                for (const Choice& choice : line->Choices())
                    combo->addItem(choice.caption, choice.index);
                connect(combo, &QComboBox::activated, this, [this, combo] {
                    MarkEdited(combo);
                    emit const_cast<Delegate*>(this)->commitData(combo);
                });
                return combo;
            }
            case ItemKind::Picture: break;  // chosen through the line's button
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        Item* line = LineAt(index);
        if (line == nullptr) return;
        const QSignalBlocker quiet(editor);
        const QVariant value = line->Data();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(value.toString());
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->setValue(value.toInt());
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->setChecked(value.toBool());
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            date->setDate(value.toDate().isValid() ? value.toDate() : QDate::currentDate());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value that matches no choice selects none, so the box does not invent one.
            combo->setCurrentIndex(value.typeId() == QMetaType::Int ? combo->findData(value) : -1);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                      const QModelIndex& index) const override {
        Item* line = LineAt(index);
        if (line == nullptr || !editor->property(kEditedProperty).toBool()) return;
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            grid_->CommitByUser(line, edit->text());
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            grid_->CommitByUser(line, spin->value());
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            grid_->CommitByUser(line, check->isChecked());
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            grid_->CommitByUser(line, date->date());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0) grid_->CommitByUser(line, combo->currentData());
        }
    }

private:
    Item* LineAt(const QModelIndex& index) const {
        return static_cast<Item*>(tree_->itemFromIndex(index));
    }

    Grid* grid_;
    Tree* tree_;
};

// --- Button ---

void Button::SetCaption(const QString& caption) {
    caption_ = caption;
    if (widget_ != nullptr) {
        widget_->setText(caption);
        line_->FitButtons();
    }
}

void Button::SetTooltip(const QString& tooltip) {
    tooltip_ = tooltip;
    if (widget_ != nullptr) widget_->setToolTip(tooltip);
}

// --- Item ---

Item::Item(ItemKind kind, const QString& caption)
    : QTreeWidgetItem(QStringList{caption}), kind_(kind) {
    // The check box of a yes/no line is its editor's: a click on the cell must not change the
    // value behind the grid's back.
    setFlags((flags() & ~Qt::ItemIsUserCheckable) | Qt::ItemIsEditable);
}

Item::~Item() = default;

Item* Item::AddLine(ItemKind kind, const QString& caption, const QVariant& value) {
    auto* line = new Item(kind, caption);
    addChild(line);
    line->value_ = Normalised(kind, value);
    if (kind == ItemKind::Picture) {
        line->picturePath_ = line->value_.toString();
        line->FirstButton();
    }
    line->ShowValue();
    return line;
}

QString Item::Value() const {
    switch (kind_) {
        case ItemKind::YesNo:
            return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case ItemKind::Date: return value_.toDate().toString(kDateFormat);
        default: return value_.toString();
    }
}

void Item::SetValue(const QVariant& value) {
    value_ = Normalised(kind_, value);
    ShowValue();
}

void Item::ShowValue() {
    if (parent() == nullptr) return;  // a category shows no value
    switch (kind_) {
        case ItemKind::YesNo:
            setData(kValueColumn, Qt::CheckStateRole,
                    value_.toBool() ? Qt::Checked : Qt::Unchecked);
            return;
        case ItemKind::List: {
            const auto found =
                std::find_if(choices_.begin(), choices_.end(), [this](const Choice& c) {
                    return value_.typeId() == QMetaType::Int && c.index == value_.toInt();
                });
            setText(kValueColumn, found != choices_.end() ? found->caption : value_.toString());
            return;
        }
        default: setText(kValueColumn, Value());
    }
}

QString Item::Description() const {
    return data(0, kDescriptionRole).toString();
}

// Kept as item data so that the tree reports the change and the pane follows it.
void Item::SetDescription(const QString& description) {
    setData(0, kDescriptionRole, description);
}

void Item::SetFlags(int16_t flags) {
    flags_ = flags;
    if ((flags & kFlagButton) != 0) FirstButton();
}

void Item::AddChoice(const QString& caption, int32_t index) {
    choices_.push_back({caption, index});
    ShowValue();
}

void Item::ClearChoices() {
    choices_.clear();
    ShowValue();
}

void Item::SetRange(int16_t lower, int16_t upper) {
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
}

void Item::SetMask(const QString& mask, const QString& prompt) {
    mask_ = mask;
    prompt_ = prompt;
}

void Item::SetRowHeight(int16_t height) {
    rowHeight_ = height;
    ShowRowHeight();
}

void Item::SetTextLines(int16_t lines) {
    textLines_ = lines;
    ShowRowHeight();
}

// The row is as tall as asked and tall enough for its text lines in the grid's font.
void Item::ShowRowHeight() {
    const QTreeWidget* tree = treeWidget();
    const int lineHeight = tree != nullptr ? tree->fontMetrics().lineSpacing() : 16;
    int height = std::max<int>(rowHeight_, textLines_ * lineHeight + 4);
    if (!picture_.isNull()) height = std::max(height, kThumbnailHeight + 4);
    setSizeHint(kValueColumn, QSize(0, height));
}

void Item::SetPicture(const QImage& picture) {
    picture_ = picture;
    setData(kValueColumn, Qt::DecorationRole,
            picture.isNull() ? QVariant()
                             : QVariant(QPixmap::fromImage(picture.scaledToHeight(
                                   kThumbnailHeight, Qt::SmoothTransformation))));
    ShowRowHeight();
}

void Item::SetPicturePath(const QString& path) {
    picturePath_ = path;
}

Button* Item::FirstButton() {
    if (buttons_.empty() || buttons_.front()->Id() != 0) {
        buttons_.insert(buttons_.begin(), std::unique_ptr<Button>(new Button(this, 0)));
        buttons_.front()->caption_ =
            kind_ == ItemKind::List ? QStringLiteral("▼") : QStringLiteral("...");
        ShowButtons();
    }
    return buttons_.front().get();
}

Button* Item::AddButton(int16_t id) {
    buttons_.push_back(std::unique_ptr<Button>(new Button(this, id)));
    ShowButtons();
    return buttons_.back().get();
}

QList<Button*> Item::Buttons() const {
    QList<Button*> buttons;
    for (const auto& button : buttons_) buttons.append(button.get());
    return buttons;
}

// The buttons live in a small strip in the third column; it is made again when one is added.
void Item::ShowButtons() {
    QTreeWidget* tree = treeWidget();
    Grid* grid = Owner();
    if (tree == nullptr || grid == nullptr) return;
    QWidget* strip = tree->itemWidget(this, StripColumn());
    if (strip == nullptr) {
        strip = new QWidget;
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        layout->addStretch();  // the buttons keep to the right
        tree->setItemWidget(this, StripColumn(), strip);
    }
    auto* layout = static_cast<QHBoxLayout*>(strip->layout());
    int position = 1;
    for (const auto& button : buttons_) {
        // A yes/no line's own button is its check box.
        if (kind_ == ItemKind::YesNo && button->Id() == 0) continue;
        if (button->widget_ == nullptr) {
            auto* widget = new QToolButton(strip);
            layout->insertWidget(position, widget);
            // Shown now, not when the layout gets round to it, so that the strip's width counts it.
            widget->show();
            widget->setText(button->caption_);
            widget->setToolTip(button->tooltip_);
            Button* pressed = button.get();
            QObject::connect(widget, &QToolButton::clicked, widget,
                             [grid, pressed] { grid->Press(pressed); });
            button->widget_ = widget;
        }
        ++position;
    }
    FitButtons();
}

int Item::StripColumn() const {
    return parent() == nullptr ? kCaptionColumn : kButtonColumn;
}

// The button column is as wide as the widest strip of buttons, captions included.
void Item::FitButtons() {
    const QTreeWidget* tree = treeWidget();
    // A category's buttons lie over its own row, across the sheet.
    if (parent() == nullptr) return;
    QWidget* strip = tree != nullptr ? tree->itemWidget(this, kButtonColumn) : nullptr;
    if (strip == nullptr) return;
    // A strip not shown yet keeps the size of its first captions unless asked again.
    strip->layout()->invalidate();
    if (Grid* grid = Owner()) grid->WidenButtonColumn(strip->sizeHint().width());
}

void Item::SetCaptionColors(const QColor& back, const QColor& fore) {
    setBackground(kCaptionColumn, back);
    setForeground(kCaptionColumn, fore);
}

void Item::SetValueColors(const QColor& back, const QColor& fore) {
    setBackground(kValueColumn, back);
    setForeground(kValueColumn, fore);
    setBackground(kButtonColumn, back);
}

QList<Item*> Item::Childs() const {
    QList<Item*> lines;
    for (int i = 0; i < childCount(); ++i) lines.append(static_cast<Item*>(child(i)));
    return lines;
}

Grid* Item::Owner() const {
    QTreeWidget* tree = treeWidget();
    return tree != nullptr ? qobject_cast<Grid*>(tree->parentWidget()) : nullptr;
}

// --- Grid ---

Grid::Grid(QWidget* parent)
    : QWidget(parent),
      tree_(new Tree(this)),
      help_(new QWidget(this)),
      helpCaption_(new QLabel(help_)),
      helpText_(new QLabel(help_)) {
    tree_->setColumnCount(3);
    tree_->setHeaderHidden(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(kCaptionColumn, QHeaderView::Interactive);
    tree_->header()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(kButtonColumn, QHeaderView::Fixed);
    tree_->header()->resizeSection(kButtonColumn, 0);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setWordWrap(true);
    tree_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree_->setItemDelegate(new Delegate(this, static_cast<Tree*>(tree_)));
    static_cast<Tree*>(tree_)->resized = [this] { PlaceSplitter(); };
    // Whole rows, so that the scroll bar's value is the index of the first row shown.
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // Captions and descriptions come from outside files: never read them as markup.
    helpCaption_->setObjectName(QStringLiteral("helpCaption"));
    helpCaption_->setTextFormat(Qt::PlainText);
    QFont bold = helpCaption_->font();
    bold.setBold(true);
    helpCaption_->setFont(bold);
    helpText_->setObjectName(QStringLiteral("helpText"));
    helpText_->setTextFormat(Qt::PlainText);
    helpText_->setWordWrap(true);
    auto* helpLayout = new QVBoxLayout(help_);
    helpLayout->addWidget(helpCaption_);
    helpLayout->addWidget(helpText_);
    help_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_, 1);
    layout->addWidget(help_);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ShowHelpOf(current); });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row) {
        if (row == tree_->currentItem()) ShowHelpOf(row);
    });
    PlaceSplitter();
}

Item* Grid::AddCategory(const QString& caption) {
    auto* category = new Item(ItemKind::Text, caption);
    category->setFlags(category->flags() & ~Qt::ItemIsEditable);
    tree_->addTopLevelItem(category);
    // A category row is one cell across the sheet; its buttons lie over its right end.
    category->setFirstColumnSpanned(true);
    QFont bold = category->font(kCaptionColumn);
    bold.setBold(true);
    category->setFont(kCaptionColumn, bold);
    return category;
}

void Grid::Clear() {
    tree_->clear();
    tree_->header()->resizeSection(kButtonColumn, 0);
    ShowHelpOf(nullptr);
}

QList<Item*> Grid::Categories() const {
    QList<Item*> categories;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        categories.append(static_cast<Item*>(tree_->topLevelItem(i)));
    return categories;
}

Item* Grid::FindItem(int16_t id) const {
    // Depth-first over a tree that lives in memory: bounded by its row count.
    std::vector<QTreeWidgetItem*> pending;
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(tree_->topLevelItem(i));
    while (!pending.empty()) {
        auto* row = static_cast<Item*>(pending.back());
        pending.pop_back();
        if (row->Id() == id) return row;
        for (int i = row->childCount() - 1; i >= 0; --i) pending.push_back(row->child(i));
    }
    return nullptr;
}

int32_t Grid::ScrollPosition() const {
    return tree_->verticalScrollBar()->value();
}

void Grid::SetScrollPosition(int32_t position) {
    // The tree lays its rows out later; a sheet just rebuilt needs its scroll range now.
    tree_->doItemsLayout();
    tree_->verticalScrollBar()->setValue(position);
}

bool Grid::HelpVisible() const {
    return !help_->isHidden();
}

void Grid::SetHelpVisible(bool visible) {
    help_->setHidden(!visible);
}

void Grid::ApplyCommonLook() {
    setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette treePalette = tree_->palette();
    treePalette.setColor(QPalette::Highlight, kPanelBlue);
    tree_->setPalette(treePalette);
    QPalette helpPalette = help_->palette();
    helpPalette.setColor(QPalette::Window, kLightYellow);
    help_->setPalette(helpPalette);
    help_->setAutoFillBackground(true);
    SetSplitterFraction(kCommonSplitter);
}

void Grid::SetSplitterFraction(double fraction) {
    splitter_ = std::clamp(fraction, 0.0, 1.0);
    PlaceSplitter();
}

void Grid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceSplitter();
}

// The button column is as wide as the widest strip of buttons of the sheet.
void Grid::WidenButtonColumn(int width) {
    if (width > tree_->header()->sectionSize(kButtonColumn))
        tree_->header()->resizeSection(kButtonColumn, width);
}

void Grid::PlaceSplitter() {
    tree_->header()->resizeSection(kCaptionColumn, int(tree_->viewport()->width() * splitter_));
}

void Grid::ShowHelpOf(QTreeWidgetItem* row) {
    if (row == nullptr) {
        helpCaption_->clear();
        helpText_->clear();
        return;
    }
    const auto* item = static_cast<const Item*>(row);
    helpCaption_->setText(item->Caption());
    helpText_->setText(item->Description());
}

// The built-in button of a list or picture line opens its chooser; every other button is the
// handlers' business.
void Grid::Press(Button* button) {
    Item* line = button->Line();
    if (button->Id() == 0 && line->parent() != nullptr &&
        (line->Kind() == ItemKind::List || line->Kind() == ItemKind::Picture)) {
        if (line->ReadOnly()) return;
        if (line->Kind() == ItemKind::Picture) {
            ChoosePicture(line);
        } else {
            tree_->setCurrentItem(line, kValueColumn);
            tree_->editItem(line, kValueColumn);
        }
        return;
    }
    emit InplaceButtonDown(button);
}

void Grid::ChoosePicture(Item* line) {
    const QString native =
        chooser_ ? chooser_(this)
                 : QFileDialog::getOpenFileName(
                       this, QString(), QString(),
                       QStringLiteral("Images (*.jpg *.jpeg *.gif *.bmp *.png *.ico)"));
    if (native.isEmpty()) return;
    const QImage picture(native);
    // A file that is no picture leaves the line as it was rather than showing an empty picture
    // as if one had been chosen.
    if (picture.isNull()) return;
    const QString path = Paths::ToWindows(native);
    line->SetPicture(picture);
    line->SetPicturePath(path);
    line->SetValue(path);
    emit ValueChanged(line);
}

void Grid::CommitByUser(Item* line, const QVariant& value) {
    const QVariant normalised = Normalised(line->Kind(), value);
    if (normalised == line->Data()) return;
    line->SetValue(normalised);
    emit ValueChanged(line);
}

}  // namespace PropertyGrid
