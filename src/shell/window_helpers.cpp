// The window helpers of window_helpers.h. The top-most mark of a window is its "Tag" property
// ("1" top-most, "0" released, "-1" stepped back while a dialog box is shown).
#include "shell/window_helpers.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "core/error_reporter.h"
#include "system/ticks.h"

namespace {

constexpr int32_t ObjectNotSet = 91;
constexpr char ObjectNotSetText[] = "Object variable or With block variable not set";

// Room kept between a caption and its field, and the least width a field is left with.
constexpr int kCaptionGap = 4;
constexpr int kLeastFieldWidth = 40;

// Places a caption before its field from their design places, again at each change of the
// caption's font: sized to its text, the field's left edge moved past it when the caption would
// run under the field (the field keeps its right edge), and the caption moved back where the
// field would be left too narrow.
class CaptionPlacer : public QObject {
public:
    CaptionPlacer(QLabel* caption, QWidget* field)
        : QObject(caption),
          caption_(caption),
          field_(field),
          captionPlace_(caption->pos()),
          fieldPlace_(field->geometry()) {
        caption->installEventFilter(this);
        Place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // After the caption has taken the change in: its size follows its new font then.
        if (watched == caption_ && event->type() == QEvent::FontChange) {
            QMetaObject::invokeMethod(
                this, [this] { Place(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Place() {
        if (field_ == nullptr) return;
        caption_->ensurePolished();
        caption_->adjustSize();
        caption_->move(captionPlace_);
        field_->setGeometry(fieldPlace_);
        const int needed = caption_->geometry().right() + 1 + kCaptionGap;
        if (needed <= fieldPlace_.left()) return;
        const int left = std::min(needed, fieldPlace_.right() + 1 - kLeastFieldWidth);
        field_->setGeometry(QRect(QPoint(left, fieldPlace_.top()), fieldPlace_.bottomRight()));
        if (needed > left) caption_->move(left - kCaptionGap - caption_->width(), caption_->y());
    }

    QLabel* caption_;
    QPointer<QWidget> field_;
    QPoint captionPlace_;
    QRect fieldPlace_;
};

// Keeps the empty-list notice over the whole viewport as the view changes size.
class FollowViewport : public QObject {
public:
    FollowViewport(QWidget* viewport, QLabel* notice) : QObject(notice), notice_(notice) {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            notice_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QLabel* notice_;
};

const char* const TagProperty = "Tag";
const QString TagOnTop = QStringLiteral("1");
const QString TagReleased = QStringLiteral("0");
const QString TagSteppedBack = QStringLiteral("-1");

QString TagOf(const QWidget* window) {
    return window->property(TagProperty).toString();
}

}  // namespace

namespace ShellWindows {

bool HasWindow(const QWidget* window, const QString& label) {
    if (window != nullptr) return true;
    Lib_Public::ReportError(label, ObjectNotSet, QLatin1String(ObjectNotSetText));
    return false;
}

QLabel* ShowWhenEmpty(QAbstractItemView* view, const QString& text) {
    QWidget* viewport = view->viewport();
    auto* notice = new QLabel(text, viewport);
    notice->setObjectName(QStringLiteral("EmptyNotice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    // Clicks go to the list below, as if the words were not there.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setGeometry(viewport->rect());
    new FollowViewport(viewport, notice);
    const auto follow = [view, notice] {
        const QAbstractItemModel* model = view->model();
        notice->setVisible(model == nullptr || model->rowCount(view->rootIndex()) == 0);
    };
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        QObject::connect(model, signal, notice, follow);
    }
    QObject::connect(model, &QAbstractItemModel::modelReset, notice, follow);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, notice, follow);
    follow();
    return notice;
}

void PlaceCaptionBefore(QLabel* caption, QWidget* field) {
    // Once placed, a caption is placed again whenever its font changes: the look's sheet, set at
    // the window's first show, gives its controls their font anew.
    if (caption->findChild<CaptionPlacer*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new CaptionPlacer(caption, field);
    }
}

}  // namespace ShellWindows

namespace Lib_Public {

using ShellWindows::HasWindow;

void AfficherAuDessus(QWidget* window, int onTop) {
    const QString label = QStringLiteral("Lib_Public:AfficherAuDessus");
    EntryTraceScreen(label);
    if (onTop != -1 && onTop != 0) return;
    if (!HasWindow(window, label)) return;
    // Changing the hint recreates the native window, which hides it; position and size are kept.
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop == -1);
    if (wasVisible && !window->isVisible()) window->show();
    window->setProperty(TagProperty, onTop == -1 ? TagOnTop : TagReleased);
}

void SablierOn(QWidget* window) {
    const QString label = QStringLiteral("Lib_Public:SablierOn");
    EntryTraceScreen(label);
    if (!HasWindow(window, label)) return;
    window->setCursor(Qt::WaitCursor);
    // The pointer only changes on screen once pending events have run.
    Lib_Systeme::PumpPending();
}

void SablierOff(QWidget* window) {
    const QString label = QStringLiteral("Lib_Public:SablierOff");
    EntryTraceScreen(label);
    if (!HasWindow(window, label)) return;
    window->unsetCursor();
}

void AfficherMessageBoxOuInputBox(int before) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherMessageBoxOuInputBox"));
    // Qt keeps no opening order of the windows; each window is handled on its own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (before == -1) {
            if (TagOf(window) == TagOnTop && window->isVisible()) {
                AfficherAuDessus(window, 0);
                window->setProperty(TagProperty, TagSteppedBack);
            }
        } else if (TagOf(window) == TagSteppedBack) {
            AfficherAuDessus(window, -1);
        }
    }
}

}  // namespace Lib_Public
