// The waveforms, drawn on the window itself inside the five rectangles: a black ground with its
// centre line, and once a sound's waveform is displayed, one column of peaks per pixel in the
// editor's colour.
#include <QPaintEvent>
#include <QPainter>

#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/waveform_looks.h"
#include "platform/soundeditor/sound_editor.h"

namespace {

// Follows directly after tracks 0 to 3, so one loop covers all five waveforms. Only waveformShown_
// is indexed with it; the mix has its own rectangle, look and editor.
constexpr int kMixWaveform = 4;

}  // namespace

void Frm_Main_Montage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int waveform = 0; waveform <= kMixWaveform; ++waveform) {
        // One trap per waveform: a failure while drawing one leaves the remaining ones to be
        // painted.
        Lib_Zunder_Montage::Trap(QStringLiteral("Frm_Main_Montage:paintEvent"),
                                 [&] { PaintWaveform(painter, waveform); });
    }
    event->accept();
}

void Frm_Main_Montage::PaintWaveform(QPainter& painter, int waveform) {
    const bool mix = waveform == kMixWaveform;
    const QRect rect = mix ? pictureMix_ : picturePistes_[size_t(waveform)];
    const MontageLooks::WaveLook& look =
        mix ? MontageLooks::kMix : MontageLooks::kPistes[size_t(waveform)];
    // Ground and centre line come before the check below, so a rectangle with no displayed
    // waveform still gets its empty look.
    painter.fillRect(rect, QColor::fromRgb(look.background));
    const int middle = rect.top() + rect.height() / 2;
    painter.setPen(QColor::fromRgb(look.centreLine));
    painter.drawLine(rect.left(), middle, rect.right(), middle);
    if (!waveformShown_[size_t(waveform)] || rect.width() <= 0) return;

    const SoundEditor::Editor& editor =
        mix ? *activeSoundEditorMix_ : *activeSoundEditorPistes_[size_t(waveform)];
    const QVector<SoundEditor::Peak> peaks = editor.Waveform(rect.width());
    const double half = rect.height() / 2.0;
    painter.setPen(QColor::fromRgb(look.wave));
    // Bounded by both counts, so fewer peaks than pixels leave the right side empty and extra ones
    // never leave the rectangle.
    for (int x = 0; x < peaks.size() && x < rect.width(); ++x) {
        const SoundEditor::Peak& peak = peaks[x];
        // Screen y grows downwards, hence the subtraction. With middle 50 and half 50, a high of
        // 0.5 gives y 25 and a low of -0.5 gives 75; peaks beyond 1 are held at full height.
        const int top = middle - int(qBound(-1.0f, peak.high, 1.0f) * half);
        const int bottom = middle - int(qBound(-1.0f, peak.low, 1.0f) * half);
        painter.drawLine(rect.left() + x, top, rect.left() + x, bottom);
    }
}
