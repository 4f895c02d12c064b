// The property sheet control of the main window: categories of lines, each line with a caption,
// a value, a numeric id and a description that a pane under the lines shows for the selected
// line. Built on QTreeWidget; the sheets are rebuilt from their records, never updated in place.
#pragma once

#include <QList>
#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>
#include <cstdint>

class QLabel;
class QTreeWidget;

namespace PropertyGrid {

// The kind of a line, by the code the sheets pass when they add it.
enum class ItemKind : int16_t {
    Text = 0,
};

// A row of the sheet: a category (top level, no value) or a line below one. The tree owns it:
// removing all categories deletes every row, so a sheet keeps no row across a rebuild.
class Item : public QTreeWidgetItem {
public:
    // Appends a line to this category (or line) and returns it.
    Item* AddLine(ItemKind kind, const QString& caption, const QString& value);

    QString Caption() const { return text(0); }
    QString Value() const { return text(1); }

    int16_t Id() const { return id_; }
    void SetId(int16_t id) { id_ = id; }

    QString Description() const;
    void SetDescription(const QString& description);

    // Nothing edits a line yet; the flag is kept for the editors.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded) { setExpanded(expanded); }

    // The lines directly below this row, in the order they were added.
    QList<Item*> Childs() const;

private:
    friend class Grid;
    explicit Item(const QStringList& texts) : QTreeWidgetItem(texts) {}

    int16_t id_ = 0;
    bool readOnly_ = false;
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

    // The vertical scroll position: the index of the first visible row among the rows shown.
    // Setting it after a rebuild shows the sheet from that row again (or from as near as the new
    // content allows).
    int32_t ScrollPosition() const;
    void SetScrollPosition(int32_t position);

    // The description pane under the lines; hidden until switched on.
    bool HelpVisible() const;
    void SetHelpVisible(bool visible);

signals:
    // The editing events of a line: its value changed, the text being edited changed, its
    // in-place button pressed. Only a line that is not read-only is edited, and no sheet makes
    // such lines yet, so nothing raises them so far.
    void ValueChanged(PropertyGrid::Item* line);
    void EditChanged(PropertyGrid::Item* line);
    void InplaceButtonDown(PropertyGrid::Item* line);

private:
    void ShowHelpOf(QTreeWidgetItem* row);

    QTreeWidget* tree_;
    QWidget* help_;
    QLabel* helpCaption_;
    QLabel* helpText_;
};

}  // namespace PropertyGrid
