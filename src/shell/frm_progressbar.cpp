// The progress window of frm_progressbar.h, laid out as designed (sizes in pixels, 15 twips
// each). Its load writes no entry trace; its unload does.
#include "shell/frm_progressbar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "core/error_reporter.h"

namespace {

const QString kLoadLabel = QStringLiteral("FrmProgressBar:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmProgressBar:Form_Unload");

constexpr int kWidth = 406;
constexpr int kHeight = 116;
constexpr int kBarLeft = 28;
constexpr int kBarWidth = 349;
constexpr int kBarHeight = 21;
// One top per bar, 32 pixels apart, which leaves 11 between bars 21 high. The last bar ends at 76
// + 21 = 97, just above the label at 98.
constexpr int kBarTops[] = {12, 44, 76};
constexpr int kLabelTop = 98;

}  // namespace

FrmProgressBar::FrmProgressBar(QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmProgressBar"));
    setWindowTitle(Caption);
    setFixedSize(kWidth, kHeight);
    // kBarTops is indexed by the bar's number, so it needs at least as many entries as the
    // ProgressBar array.
    for (size_t i = 0; i < ProgressBar.size(); ++i) {
        ProgressBar[i] = new QProgressBar(this);
        ProgressBar[i]->setGeometry(kBarLeft, kBarTops[i], kBarWidth, kBarHeight);
        ProgressBar[i]->setTextVisible(false);
    }
    LabelProgression = new QLabel(QStringLiteral("..."), this);
    LabelProgression->setAlignment(Qt::AlignCenter);
    LabelProgression->setGeometry(0, kLabelTop, kWidth, kHeight - kLabelTop);
    // Comes after setFixedSize, because the centring in Form_Load uses width().
    Form_Load();
}

// The unload trace is tied to destruction: closing the window only hides it, as it does not set
// WA_DeleteOnClose.
FrmProgressBar::~FrmProgressBar() {
    Form_Unload();
}

void FrmProgressBar::Form_Load() {
    Lib_Public::TrapStep(kLoadLabel, [&] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        const QRect area = screen->geometry();
        // Centred across, a tenth of the way down: a 1920 x 1080 screen at the origin gives x =
        // (1920 - 406) / 2 = 757 and y = 108.
        move(area.left() + (area.width() - width()) / 2, area.top() + area.height() / 10);
    });
}

void FrmProgressBar::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
}
