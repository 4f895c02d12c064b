// The artist and title trees of the Music Story page: the trees and the search bar that a pick
// fills, every mouse press on a tree handed to the press handler, and the
// "Refresh des données..." menu that rebuilds the trees once the user agrees.
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "pages/musicstory_page.h"
#include "records/music_trees.h"
#include "records/records_setup.h"
#include "state/program_state.h"

namespace {

const QString kRefreshLabel = QStringLiteral("Frm_Main:Mnu01Refresh_Click");

int16_t ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

int16_t ShiftNumber(Qt::KeyboardModifiers modifiers) {
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) |
                   (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// Takes every press on a tree's viewport (a double click's second press too) for the press
// handler, which alone selects, loads, opens and closes nodes.
class TreePressFilter : public QObject {
public:
    TreePressFilter(QObject* parent, MusicStoryPage* page, int index)
        : QObject(parent), page_(page), index_(index) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonDblClick) {
            return QObject::eventFilter(watched, event);
        }
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPointF at = press->position();
        page_->TreeViewMS_MouseDown(index_, ButtonNumber(press->button()),
                                    ShiftNumber(press->modifiers()), at.x(), at.y());
        return true;
    }

private:
    MusicStoryPage* page_;
    int index_;
};

}  // namespace

void MusicStoryPage::ConnectMusicTrees() {
    for (int index = 0; index < int(TreeViewMS.size()); ++index) {
        QWidget* viewport = TreeViewMS[size_t(index)]->viewport();
        viewport->installEventFilter(new TreePressFilter(viewport, this, index));
    }
}

void MusicStoryPage::TreeViewMS_MouseDown(int index, int button, int shift, double x, double y) {
    Lib_Records::TreeViewMS_MouseDown(*this, int16_t(index), int16_t(button), int16_t(shift), x, y);
}

void MusicStoryPage::Mnu01Refresh_Click() {
    Lib_Public::EntryTrace(kRefreshLabel);
    MsgBox::Answer answer = MsgBox::Answer::No;
    Lib_Public::TrapStep(kRefreshLabel, [&] {
        answer = Lib_Public::ShowMessageBox(
            QStringLiteral("Voulez-vous réinitialiser les données ?"), MsgBox::Buttons::YesNo,
            MsgBox::Icon::Question, Program.Caption);
    });
    if (answer == MsgBox::Answer::Yes) Lib_Records::InitGeneralMSTV(*this);
}
