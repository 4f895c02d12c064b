// The pop-up notice of popup_notice.h, and the upload notice that fills it. The notice is drawn
// here item by item; its picture is drawn in code too, so no picture file has to be installed.
#include "shell/popup_notice.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>

#include "core/error_reporter.h"

namespace {

// Room kept between the right-most item and the notice's right edge.
constexpr int kRightEdge = 7;
// Pixels left free before a caption. They also come off the width the text is cut to: an item 280
// pixels wide leaves 278.
constexpr int kTextIndent = 2;

// The gradient and this border are painted in both themes. Alert changes only the text colour; the
// red comes from a ground item.
const QColor kNormalTop(255, 255, 255);
const QColor kNormalBottom(214, 226, 244);
const QColor kNormalBorder(60, 90, 140);
const QColor kNormalText(20, 30, 50);
const QColor kAlertText(0, 0, 0);

// The back colour alone decides: the rectangle of a ground item counts neither for the notice's
// size nor for the area filled.
bool IsGround(const PopupNotice::Item& item) {
    return item.BackColor.isValid();
}

}  // namespace

PopupNotice::PopupNotice(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fade_(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(QStringLiteral("PopupControlDLUL"));
    // The notice must not take the keyboard focus from the window in use; the next attribute stops
    // it from keeping the application running once the other windows are closed.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    displayTimer_.setSingleShot(true);
    connect(&displayTimer_, &QTimer::timeout, this, [this] { DisplayOver(); });
    connect(fade_, &QPropertyAnimation::finished, this, [this] { FadeFinished(); });
}

PopupNotice::Item& PopupNotice::AddItem(int left, int top, int right, int bottom,
                                        const QString& caption) {
    // Items are painted in the order added, so ground has to come before whatever stands on it.
    Item& item = items_.emplace_back();
    item.Rect = QRect(left, top, right - left, bottom - top);
    item.Caption = caption;
    // This only queues a repaint, so what the caller sets through the reference before returning
    // to the event loop is painted too.
    update();
    return item;
}

PopupNotice::Item& PopupNotice::AddItem(int left, int top, int right, int bottom,
                                        const QString& caption, const QColor& backColor,
                                        const QColor& borderColor) {
    Item& item = AddItem(left, top, right, bottom, caption);
    item.BackColor = backColor;
    item.BorderColor = borderColor;
    return item;
}

void PopupNotice::RemoveAllItems() {
    items_.clear();
    update();
}

void PopupNotice::SetTheme(Theme theme) {
    theme_ = theme;
    update();
}

void PopupNotice::SetSize(int width, int height) {
    // Negative lengths count as zero. A notice already on screen keeps its size until the next
    // Show().
    minimumSize_ = QSize(qMax(0, width), qMax(0, height));
}

// QRect::right() is the last pixel inside, hence the + 1. For the upload notice, the minimum is
// 300 by 50, the picture's item ends at 493 and kRightEdge brings that to 500, so the result is
// 500 by 50.
QSize PopupNotice::NoticeSize() const {
    QRect extent(QPoint(0, 0), minimumSize_);
    int rightMost = 0;
    for (const Item& item : items_) {
        if (IsGround(item)) continue;
        extent |= item.Rect;
        rightMost = qMax(rightMost, item.Rect.right() + 1 + kRightEdge);
    }
    return QSize(qMax(extent.right() + 1, rightMost), extent.bottom() + 1);
}

void PopupNotice::Show() {
    // A notice may be shown again while still up. A timer or fade left running from the earlier
    // show would hide the new one early or overwrite its opacity.
    displayTimer_.stop();
    fade_->stop();
    setFixedSize(NoticeSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Needs the size set above: on an area 1920 wide starting at 0, a notice of 500 goes to x
        // = 1420.
        move(area.right() + 1 - width(), area.bottom() + 1 - height());
    }
    // Set before show(), so that a notice due to fade in does not flash at full opacity first.
    setWindowOpacity(animationMs_ > 0 ? 0.0 : 1.0);
    show();
    if (animationMs_ > 0) {
        StartFade(0.0, 1.0, Phase::Appearing);
    } else {
        phase_ = Phase::Shown;
        displayTimer_.start(displayMs_);
    }
}

void PopupNotice::StartFade(qreal from, qreal to, Phase phase) {
    // FadeFinished() reads the phase to know which fade ended, so it is set before the animation
    // starts.
    phase_ = phase;
    fade_->setDuration(animationMs_);
    fade_->setStartValue(from);
    fade_->setEndValue(to);
    fade_->start();
}

void PopupNotice::FadeFinished() {
    if (phase_ == Phase::Appearing) {
        phase_ = Phase::Shown;
        displayTimer_.start(displayMs_);
    } else if (phase_ == Phase::Fading) {
        phase_ = Phase::Hidden;
        hide();
    }
}

void PopupNotice::DisplayOver() {
    if (animationMs_ > 0) {
        // Starts from the present opacity, so the fade begins without a jump.
        StartFade(windowOpacity(), 0.0, Phase::Fading);
    } else {
        phase_ = Phase::Hidden;
        hide();
    }
}

void PopupNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, kNormalTop);
    ground.setColorAt(1, kNormalBottom);
    painter.fillRect(rect(), ground);
    painter.setPen(kNormalBorder);
    painter.drawRect(frame);

    const QColor textColour = theme_ == Theme::Alert ? kAlertText : kNormalText;
    for (const Item& item : items_) {
        if (IsGround(item)) {
            // Fills the whole notice, covering the gradient, the thin border and any item painted
            // earlier.
            painter.fillRect(rect(), item.BackColor);
            painter.setPen(QPen(item.BorderColor.isValid() ? item.BorderColor : item.BackColor, 2));
            // The pen is 2 wide and centred on the line; the inset of 1 keeps its full width
            // inside the notice.
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        if (!item.Picture.isNull()) {
            // The picture may be larger than its item and then spills over away from the aligned
            // edges: 54 by 18, right and top in the 13 by 13 item at (480, 6), lands at (439, 6).
            const QRect place = QStyle::alignedRect(
                Qt::LeftToRight, item.PictureAlignment,
                item.Picture.size().boundedTo(QSize(width(), height())), item.Rect);
            painter.drawPixmap(place.topLeft(), item.Picture);
        }
        if (!item.Caption.isEmpty()) {
            QFont font = painter.font();
            font.setBold(item.Bold);
            painter.setFont(font);
            painter.setPen(textColour);
            const QRect area = item.Rect.adjusted(kTextIndent, 0, 0, 0);
            // Cut in the middle, so that both the start and the end of a long caption stay
            // readable.
            const QString text =
                painter.fontMetrics().elidedText(item.Caption, Qt::ElideMiddle, area.width());
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

namespace Lib_Popup {

namespace {
const QString kLabel = QStringLiteral("Lib_Popup:AfficherPopupLaunchDLUL");
const QColor kAlertGround(255, 50, 50);
const QColor kAlertBorder(255, 255, 0);
}  // namespace

QPixmap PopupPicture() {
    QPixmap picture(54, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(38, 84, 150));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 53, 17), 4, 4);
    // An arrow going up, then the word: the notice is about a file sent away.
    painter.setBrush(Qt::white);
    // Points run clockwise from the tip: the head spans x 3 to 15, the stem 6.5 to 11.5, down to y
    // 15.
    const QPointF arrow[] = {{9, 3}, {15, 9}, {11.5, 9}, {11.5, 15}, {6.5, 15}, {6.5, 9}, {3, 9}};
    painter.drawPolygon(arrow, std::size(arrow));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 0, 35, 18), Qt::AlignCenter, QStringLiteral("FTP"));
    return picture;
}

void AfficherPopupLaunchDLUL(PopupNotice& control, const QString& title, const QString& message,
                             int16_t alert) {
    Lib_Public::EntryTrace(kLabel);
    Lib_Public::TrapStep(kLabel, [&] { control.RemoveAllItems(); });
    if (alert != 0) {
        Lib_Public::TrapStep(
            kLabel, [&] { control.AddItem(0, 0, 500, 50, {}, kAlertGround, kAlertBorder); });
    }
    Lib_Public::TrapStep(kLabel, [&] { control.AddItem(20, 10, 200, 30, title).Bold = true; });
    Lib_Public::TrapStep(kLabel, [&] { control.AddItem(20, 30, 300, 50, message); });
    Lib_Public::TrapStep(kLabel, [&] {
        PopupNotice::Item& item = control.AddItem(480, 6, 493, 19, {});
        item.Picture = PopupPicture();
        item.PictureAlignment = Qt::AlignRight | Qt::AlignTop;
    });
    Lib_Public::TrapStep(kLabel, [&] {
        control.SetTheme(alert != 0 ? PopupNotice::Theme::Alert : PopupNotice::Theme::Normal);
    });
    // Only a minimum: the picture's item still widens the notice to 500.
    Lib_Public::TrapStep(kLabel, [&] { control.SetSize(300, 50); });
}

}  // namespace Lib_Popup
