// The fitted detail columns of file_dialog_columns.h. The folder's files come from the file
// system model's own thread, a few at a time: the columns are fitted again, once per turn of the
// event loop, after each batch.
#include "platform/msgbox/file_dialog_columns.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace MsgBox {
namespace {

// A column's width for its header and the rows shown. The view's own measure of a column is
// public only through its base class.
int NeededWidth(const QTreeView& view, int column) {
    const QAbstractItemView& rows = view;
    return std::max(view.header()->sectionSizeHint(column), rows.sizeHintForColumn(column));
}

// Widens the columns that need it, then the dialog by what they took beyond the view. Once it has
// opened, columns the user made wider than the view leave the dialog as it is.
void Fit(QFileDialog& dialog, QTreeView& view, bool opening) {
    QHeaderView* header = view.header();
    bool widened = false;
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed = NeededWidth(view, column);
        if (header->sectionSize(column) >= needed) continue;
        header->resizeSection(column, needed);
        widened = true;
    }
    if (!widened && !opening) return;
    const int missing = header->length() - view.viewport()->width();
    if (missing <= 0) return;
    const QScreen* screen = dialog.screen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const int frame = dialog.frameGeometry().width() - dialog.width();
    dialog.resize(std::min(dialog.width() + missing, room.width() - frame), dialog.height());
    // Widened to the right, it is moved back onto its screen when it runs past it.
    if (!dialog.isVisible()) return;
    const int past = dialog.frameGeometry().right() - room.right();
    if (past > 0) dialog.move(std::max(room.left(), dialog.x() - past), dialog.y());
}

}  // namespace

void FitDetailColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr) return;
    // One fit per turn, however many batches came meanwhile.
    const auto due = std::make_shared<bool>(false);
    const auto later = [&dialog, view = QPointer<QTreeView>(view), due](bool opening) {
        if (*due && !opening) return;
        *due = true;
        QTimer::singleShot(0, &dialog, [&dialog, view, due, opening] {
            *due = false;
            if (view != nullptr) Fit(dialog, *view, opening);
        });
    };
    const auto batch = [later] { later(false); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, batch);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, batch);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dialog, batch);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, batch);
    // Once shown, with its headers and whatever rows have come: the dialog takes its size as it
    // shows, so a size given before would be lost.
    later(true);
}

}  // namespace MsgBox
