// The property sheet control: a two-column tree (caption, value) with categories at the top
// level, and a description pane under it that follows the selected row.
#include "platform/propertygrid/property_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace PropertyGrid {

namespace {

constexpr int kDescriptionRole = Qt::UserRole;

}  // namespace

Item* Item::AddLine(ItemKind /*kind: every line is a text line so far*/, const QString& caption,
                    const QString& value) {
    auto* line = new Item({caption, value});
    addChild(line);
    return line;
}

QString Item::Description() const {
    return data(0, kDescriptionRole).toString();
}

// Kept as item data so that the tree reports the change and the pane follows it.
void Item::SetDescription(const QString& description) {
    setData(0, kDescriptionRole, description);
}

QList<Item*> Item::Childs() const {
    QList<Item*> lines;
    for (int i = 0; i < childCount(); ++i) lines.append(static_cast<Item*>(child(i)));
    return lines;
}

Grid::Grid(QWidget* parent)
    : QWidget(parent),
      tree_(new QTreeWidget(this)),
      help_(new QWidget(this)),
      helpCaption_(new QLabel(help_)),
      helpText_(new QLabel(help_)) {
    tree_->setColumnCount(2);
    tree_->setHeaderHidden(true);
    tree_->header()->setStretchLastSection(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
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
}

Item* Grid::AddCategory(const QString& caption) {
    auto* category = new Item({caption});
    tree_->addTopLevelItem(category);
    category->setFirstColumnSpanned(true);
    QFont bold = category->font(0);
    bold.setBold(true);
    category->setFont(0, bold);
    return category;
}

void Grid::Clear() {
    tree_->clear();
    ShowHelpOf(nullptr);
}

QList<Item*> Grid::Categories() const {
    QList<Item*> categories;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        categories.append(static_cast<Item*>(tree_->topLevelItem(i)));
    return categories;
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

}  // namespace PropertyGrid
