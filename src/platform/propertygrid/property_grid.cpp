// The property sheet control: a two-column tree (caption, value) with categories at the top
// level, an editor per line kind, each row's buttons at its right end, and a description pane that
// follows the selected row. Captions and values wrap onto as many lines as they need, so that they
// are shown whole whatever the sheet's width.
#include "platform/propertygrid/property_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"

namespace PropertyGrid {

namespace {

constexpr int kDescriptionRole = Qt::UserRole;
constexpr int kCaptionColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kThumbnailHeight = 48;
// Marks the strip of a row's buttons among the tree's item widgets.
const char* const kStripProperty = "kx7ButtonStrip";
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
    // Rows are measured again and the buttons placed again on the next turn of the event loop.
    using QTreeWidget::scheduleDelayedItemsLayout;
    // What the delegate does at Enter, for an editor the program commits.
    using QTreeWidget::closeEditor;
    using QTreeWidget::commitData;

    // Called when the tree's width changes, which happens without the grid's own resize when
    // the grid is first laid out.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTreeWidget::resizeEvent(event);
        if (resized) resized();
    }

    // A value, a picture or a row height that changes may change the row's height, and the
    // tree moves neither the rows below nor their buttons by itself.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        QTreeWidget::dataChanged(topLeft, bottomRight, roles);
        scheduleDelayedItemsLayout();
    }
};

// Wrapped at word boundaries, and inside a word (an address) that is wider than the line.
QTextOption WrappedText(Qt::Alignment alignment) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int WrappedHeight(const QFont& font, QString text, int width) {
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(WrappedText(Qt::AlignLeft));
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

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
                } else if (line->maxLength_ > 0) {
                    edit->setMaxLength(line->maxLength_);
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
            case ItemKind::YesNo: break;  // its check box turns over in place (editorEvent)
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
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            grid_->CommitByUser(line, date->date());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0) grid_->CommitByUser(line, combo->currentData());
        }
    }

    // A yes/no line turns over with one click on its box, or with the space bar.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        Item* line = LineAt(index);
        if (line == nullptr || line->Kind() != ItemKind::YesNo || line->parent() == nullptr ||
            line->ReadOnly() || (line->Flags() & kFlagEdit) == 0) {
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (index.column() != kValueColumn || mouse->button() != Qt::LeftButton ||
                    !CheckBoxRect(option, index).contains(mouse->position().toPoint())) {
                    break;
                }
                if (event->type() == QEvent::MouseButtonRelease) TurnOver(line);
                return true;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Space && key != Qt::Key_Select) break;
                TurnOver(line);
                return true;
            }
            default: break;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // The whole cell gets the row's background; the text keeps clear of the row's buttons and
    // wraps rather than being cut.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        opt.rect.setRight(opt.rect.right() - StripWidth(index));
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty()) return;
        opt.text = text;
        const QRect area = TextRect(opt);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)
                                               ? QPalette::Active
                                               : QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        painter->setClipRect(area);
        painter->drawText(area, text, WrappedText(opt.displayAlignment));
        painter->restore();
    }

    // As tall as the text needs once wrapped in the room the cell leaves it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (opt.text.isEmpty()) return size;
        opt.rect = QRect(0, 0, CellWidth(index) - StripWidth(index), std::max(1, size.height()));
        const int needed =
            WrappedHeight(opt.font, opt.text, TextRect(opt).width()) + 2 * kTextMargin;
        size.setHeight(std::max(size.height(), needed));
        return size;
    }

    // The strip of a row's buttons lies at the right end of the row; an editor keeps clear of it.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (editor->property(kStripProperty).toBool()) {
            const QHeaderView* header = tree_->header();
            const int right =
                header->sectionViewportPosition(kValueColumn) + header->sectionSize(kValueColumn);
            const int width = editor->sizeHint().width();
            editor->setGeometry(right - width, option.rect.top(), width, option.rect.height());
            return;
        }
        QStyleOptionViewItem opt = option;
        opt.rect.setRight(opt.rect.right() - StripWidth(index));
        QStyledItemDelegate::updateEditorGeometry(editor, opt, index);
    }

private:
    static constexpr int kTextMargin = 2;

    Item* LineAt(const QModelIndex& index) const {
        return static_cast<Item*>(tree_->itemFromIndex(index));
    }

    void TurnOver(Item* line) const { grid_->CommitByUser(line, !line->Data().toBool()); }

    QRect CheckBoxRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    }

    static QRect TextRect(const QStyleOptionViewItem& opt) {
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
            .adjusted(margin, kTextMargin, -margin, -kTextMargin);
    }

    // The width of the cell: a category's caption spans the row; a line's caption starts after
    // the indentation of its level.
    int CellWidth(const QModelIndex& index) const {
        if (index.column() == kValueColumn) return tree_->columnWidth(kValueColumn);
        int level = 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++level;
        const int indent = tree_->indentation() * (level + (tree_->rootIsDecorated() ? 1 : 0));
        const int width =
            level == 0 ? tree_->header()->length() : tree_->columnWidth(kCaptionColumn);
        return width - indent;
    }

    // The width the row's buttons take from the value (or from a category's caption).
    int StripWidth(const QModelIndex& index) const {
        const Item* row = LineAt(index);
        if (row == nullptr) return 0;
        const bool category = row->parent() == nullptr;
        if (category != (index.column() == kCaptionColumn)) return 0;
        const QWidget* strip = tree_->itemWidget(const_cast<Item*>(row), kCaptionColumn);
        return strip != nullptr && !strip->isHidden() ? strip->sizeHint().width() : 0;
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
            // A value that is none of the choices (a record's "no choice yet") shows as none: its
            // raw code means nothing to the user. The value itself is kept.
            setText(kValueColumn, found != choices_.end() ? found->caption : QString());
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

// The buttons live in a small strip that the delegate lays at the right end of the row; it is
// kept with the caption, whose cell has no editor of its own.
void Item::ShowButtons() {
    QTreeWidget* tree = treeWidget();
    Grid* grid = Owner();
    if (tree == nullptr || grid == nullptr) return;
    // A yes/no line's own button is its check box.
    const bool anyShown = std::any_of(buttons_.begin(), buttons_.end(), [this](const auto& b) {
        return kind_ != ItemKind::YesNo || b->Id() != 0;
    });
    if (!anyShown) return;
    QWidget* strip = tree->itemWidget(this, kCaptionColumn);
    if (strip == nullptr) {
        strip = new QWidget;
        strip->setProperty(kStripProperty, true);
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        tree->setItemWidget(this, kCaptionColumn, strip);
    }
    auto* layout = static_cast<QHBoxLayout*>(strip->layout());
    int position = 0;
    for (const auto& button : buttons_) {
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

// The strip is as wide as its buttons, captions included; the row's text and its height follow.
void Item::FitButtons() {
    auto* tree = static_cast<Tree*>(treeWidget());
    QWidget* strip = tree != nullptr ? tree->itemWidget(this, kCaptionColumn) : nullptr;
    if (strip == nullptr) return;
    // A strip not shown yet keeps the size of its first captions unless asked again.
    strip->layout()->invalidate();
    strip->updateGeometry();
    tree->scheduleDelayedItemsLayout();
}

void Item::SetCaptionColors(const QColor& back, const QColor& fore) {
    setBackground(kCaptionColumn, back);
    setForeground(kCaptionColumn, fore);
}

void Item::SetValueColors(const QColor& back, const QColor& fore) {
    setBackground(kValueColumn, back);
    setForeground(kValueColumn, fore);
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
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(kCaptionColumn, QHeaderView::Interactive);
    tree_->header()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    // Rows differ in height: each is measured for its wrapped text.
    tree_->setUniformRowHeights(false);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tree_->setItemDelegate(new Delegate(this, static_cast<Tree*>(tree_)));
    static_cast<Tree*>(tree_)->resized = [this] { PlaceSplitter(); };
    // A caption column made wider or narrower by hand changes where the texts wrap.
    connect(tree_->header(), &QHeaderView::sectionResized, this,
            [this] { static_cast<Tree*>(tree_)->scheduleDelayedItemsLayout(); });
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
    ++clears_;
    tree_->clear();
    ShowHelpOf(nullptr);
}

void Grid::CommitEditor() {
    auto* tree = static_cast<Tree*>(tree_);
    const QModelIndex current = tree->currentIndex();
    if (!current.isValid()) return;
    // Editors open on the value column of the current line only; the caption column's widget is
    // the row's button strip.
    const QPointer<QWidget> editor = tree->indexWidget(current.siblingAtColumn(kValueColumn));
    if (editor == nullptr || editor->property(kStripProperty).toBool()) return;
    const int clears = clears_;
    tree->commitData(editor);
    // The line's handler may have rebuilt the sheet, which took its editors away.
    if (editor != nullptr && clears == clears_) {
        tree->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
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
    // The button's handler reads what the lines were written to, and may rebuild the sheet: a
    // value still in its editor goes to its line first. Should that line's own handler rebuild
    // the sheet, the button went with its row.
    const int clears = clears_;
    CommitEditor();
    if (clears != clears_) return;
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
                 : MsgBox::ChooseOpenFile(
                       QStringLiteral("Choisir une image"), QString(),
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
