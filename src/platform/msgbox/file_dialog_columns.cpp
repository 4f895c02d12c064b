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

void Fit(QFileDialog& dialog, QTreeView& view) {
    QHeaderView* header = view.header();
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int needed = NeededWidth(view, column);
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
    }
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
    const auto later = [&dialog, view = QPointer<QTreeView>(view), due] {
        if (*due) return;
        *due = true;
        QTimer::singleShot(0, &dialog, [&dialog, view, due] {
            *due = false;
            if (view != nullptr) Fit(dialog, *view);
        });
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dialog, later);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, later);
    // The headers are known now: the dialog opens wide enough for them.
    Fit(dialog, *view);
}

}  // namespace MsgBox
