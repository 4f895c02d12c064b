// The please-wait window of frm_msg.h. Its background is drawn here rather than read from a
// picture file, so the banner looks the same wherever the program is installed.
#include "shell/frm_msg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "core/error_reporter.h"
#include "state/shell_state.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmMsg> FrmMsg::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmMsg:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmMsg:Form_Unload");

// The window's design, in pixels (5400 x 1125 twips).
constexpr int kWidth = 360;
constexpr int kHeight = 75;
// The title's top and the shadow's offset below and to the right of it.
constexpr int kTitleTop = 4;
constexpr int kShadowOffset = 3;
constexpr int kStepTop = 60;
// The corner ellipse of the rounded window.
constexpr int kCornerDiameter = 24;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

FrmMsg::FrmMsg() {
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(Caption);
    // A tool window stays out of the task bar; the banner never takes the focus from the window
    // the user works in, and it does not keep the program alive on its own.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(27.75);
    titleFont.setBold(true);
    // The shadow is made first so that the white title is drawn over it.
    LabelPatientez[1] = MakeLabel(this, Title, titleFont, Qt::black);
    LabelPatientez[0] = MakeLabel(this, Title, titleFont, Qt::white);
    for (int i = 0; i < 2; ++i) {
        QLabel* label = LabelPatientez[i];
        label->adjustSize();
        const int offset = i == 1 ? kShadowOffset : 0;
        label->move((kWidth - label->width()) / 2 + offset, kTitleTop + offset);
    }

    QFont stepFont(QStringLiteral("Arial"));
    stepFont.setPointSizeF(8.25);
    // The step text is centred across the banner rather than grown rightwards from a fixed
    // left edge, which would cut a long step at the banner's right edge.
    LabelMsgInit = MakeLabel(this, DesignText, stepFont, Qt::white);
    LabelMsgInit->setGeometry(kCornerDiameter / 2, kStepTop, kWidth - kCornerDiameter,
                              kHeight - kStepTop);
    LabelMsgInit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

FrmMsg* FrmMsg::Load() {
    return holder_.Load([] { return new FrmMsg(); }, [](FrmMsg* window) { window->Form_Load(); });
}

FrmMsg* FrmMsg::Loaded() {
    return holder_.Loaded();
}

void FrmMsg::Unload() {
    if (FrmMsg* window = holder_.Loaded()) window->close();
}

void FrmMsg::Form_Load() {
    Lib_Public::TrapStep(kLoadLabel, [&] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        const QRect area = screen->geometry();
        move(area.left() + area.width() / 2 - width() / 2, area.top());
    });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        // The rounded outline: two crossed rectangles and the four corner discs.
        const int w = width();
        const int h = height();
        const int d = kCornerDiameter;
        QRegion shape(d / 2, 0, w - d, h);
        shape += QRegion(0, d / 2, w, h - d);
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(w - d, 0), QPoint(0, h - d), QPoint(w - d, h - d)}) {
            shape += QRegion(corner.x(), corner.y(), d, d, QRegion::Ellipse);
        }
        setMask(shape);
    });
    Shell.FrmMsgLoaded = true;
}

void FrmMsg::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    Shell.FrmMsgLoaded = false;
    holder_.Release(this);
}

void FrmMsg::paintEvent(QPaintEvent* event) {
    const qreal scale = devicePixelRatioF();
    if (background_.size() != size() * scale) {
        background_ = QPixmap(size() * scale);
        background_.setDevicePixelRatio(scale);
        QPainter painter(&background_);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(38, 84, 150));
        gradient.setColorAt(1, QColor(12, 36, 78));
        painter.fillRect(rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(150, 180, 225), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerDiameter / 2 - 1,
                                kCornerDiameter / 2 - 1);
    }
    QPainter painter(this);
    painter.drawPixmap(event->rect(), background_,
                       QRectF(event->rect().topLeft() * scale, event->rect().size() * scale));
}

void FrmMsg::closeEvent(QCloseEvent* event) {
    // Closing is unloading, whoever asks: the banner cannot come back without a new load.
    event->accept();
    if (holder_.Loaded() == this) Form_Unload();
}
