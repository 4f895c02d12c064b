// The pop-up notice: a small window that rises at the bottom right of the screen, shows a few
// items (texts on coloured or plain ground, a picture) for a while and goes away by itself. The
// main window owns one; the upload announces its start and end with it.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>

class QPropertyAnimation;

class PopupNotice : public QWidget {
public:
    // One item of the notice, placed by its rectangle in the notice's own coordinates.
    struct Item {
        QRect Rect;
        QString Caption;
        // An item with a back colour is ground: it fills the notice behind the other items, with
        // its border colour round the edge.
        QColor BackColor;
        QColor BorderColor;
        bool Bold = false;
        QPixmap Picture;
        // Where the picture sits inside the item's rectangle.
        Qt::Alignment PictureAlignment = Qt::AlignLeft | Qt::AlignTop;
    };

    // Normal: light ground and dark text; Alert: the look of a notice that reports a failure.
    enum class Theme { Normal, Alert };

    explicit PopupNotice(QWidget* owner = nullptr);

    // left, top, right, bottom: the item's edges (right and bottom excluded). The reference stays
    // valid until the items are removed.
    Item& AddItem(int left, int top, int right, int bottom, const QString& caption);
    Item& AddItem(int left, int top, int right, int bottom, const QString& caption,
                  const QColor& backColor, const QColor& borderColor);
    void RemoveAllItems();
    const std::deque<Item>& Items() const { return items_; }

    void SetTheme(Theme theme);
    Theme VisualTheme() const { return theme_; }

    // The smallest size of the notice; it grows to hold its items.
    void SetSize(int width, int height);
    // The size the notice takes when shown.
    QSize NoticeSize() const;

    // How long the notice takes to appear (and to fade away), and how long it stays in full view.
    void SetAnimationTime(int ms) { animationMs_ = qMax(0, ms); }
    void SetDisplayTime(int ms) { displayMs_ = qMax(0, ms); }

    // Shows the notice at the bottom right of the screen; it hides itself when its time is over.
    void Show();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Phase { Hidden, Appearing, Shown, Fading };
    void StartFade(qreal from, qreal to, Phase phase);
    void FadeFinished();
    void DisplayOver();

    std::deque<Item> items_;
    Theme theme_ = Theme::Normal;
    QSize minimumSize_{0, 0};
    int animationMs_ = 0;
    int displayMs_ = 5000;
    Phase phase_ = Phase::Hidden;
    QTimer displayTimer_;
    QPropertyAnimation* fade_;
};

namespace Lib_Popup {

// The notice's small picture (54 x 18 pixels): an upload badge.
QPixmap PopupPicture();

// Fills the notice with a title, a message and the picture at the top right, on red and yellow
// ground when alert is non-zero. Neither shows the notice nor sets its timing: the caller does.
void AfficherPopupLaunchDLUL(PopupNotice& control, const QString& title, const QString& message,
                             int16_t alert);

}  // namespace Lib_Popup
