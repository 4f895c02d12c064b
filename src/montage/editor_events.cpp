// The editors' events: the flags the engine waits for, the chain from a load to its analysis and
// from an analysis to its waveform through one deferred request, and the status line, progress
// bar, duration labels and buttons. A load the editor reports failed ends the engine's wait at
// once, and so does an analysis that cannot start; the refresh then shows the idle text, and the
// log tells the failure.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/status_texts.h"
#include "montage/window_layout.h"
#include "platform/soundeditor/sound_editor.h"
#include "system/ticks.h"

namespace {

const QString kModule = QStringLiteral("Frm_Main_Montage:");
const QString kMixSuffix = QStringLiteral(":Track:Mixe");
// The export's own suffix, as the suite's logs have always spelt it.
const QString kExportSuffix = QStringLiteral(":Track:Lixe");

// The values of pendingAction_. The two mix requests are compared whole; the two track requests
// get the track's number counted from 1, so index 0 asks for "Analyze1".
const QString kAnalyzeMixed = QStringLiteral("AnalyzeMixed");
const QString kDisplayWaveformMixed = QStringLiteral("DisplayWaveformMixed");
const QString kAnalyze = QStringLiteral("Analyze");
const QString kDisplayWaveform = QStringLiteral("DisplayWaveform");

// The mix's slot in waveformShown_, after the tracks' 0 to 3.
constexpr int kMixWaveform = 4;

}  // namespace

// Runs once, from the constructor and after BuildControls, because the handlers use the labels,
// the progress bar and the timers made there. A second call would connect every handler twice.
void Frm_Main_Montage::ConnectEditors() {
    using SoundEditor::Editor;
    for (size_t i = 0; i < activeSoundEditorPistes_.size(); ++i) {
        // Captured by value in each lambda, so a handler keeps its own track number after the loop
        // has moved on.
        const auto index = int16_t(i);
        Editor* editor = activeSoundEditorPistes_[i];
        connect(editor, &Editor::SoundLoadingStarted, this,
                [this, index] { ActiveSoundEditorPistes_SoundLoadingStarted(index); });
        connect(editor, &Editor::SoundLoadingPerc, this, [this, index](int16_t percent) {
            ActiveSoundEditorPistes_SoundLoadingPerc(index, percent);
        });
        connect(editor, &Editor::SoundLoadingDone, this, [this, index](bool success) {
            ActiveSoundEditorPistes_SoundLoadingDone(index, success);
        });
        connect(editor, &Editor::WaveAnalysisStart, this,
                [this, index] { ActiveSoundEditorPistes_WaveAnalysisStart(index); });
        connect(editor, &Editor::WaveAnalysisPerc, this, [this, index](int16_t percent) {
            ActiveSoundEditorPistes_WaveAnalysisPerc(index, percent);
        });
        connect(editor, &Editor::WaveAnalysisDone, this,
                [this, index] { ActiveSoundEditorPistes_WaveAnalysisDone(index); });
        connect(editor, &Editor::DurationChanged, this,
                [this, index] { ActiveSoundEditorPistes_RafraichirDuree(index); });
    }
    Editor* mix = activeSoundEditorMix_;
    // The mix shares no handler with the tracks. Its load start and load progress are not
    // connected, so a mix load shows nothing until its analysis starts.
    connect(mix, &Editor::SoundLoadingDone, this,
            [this](bool success) { ActiveSoundEditorMix_SoundLoadingDone(success); });
    connect(mix, &Editor::WaveAnalysisStart, this,
            [this] { ActiveSoundEditorMix_WaveAnalysisStart(); });
    connect(mix, &Editor::WaveAnalysisPerc, this,
            [this](int16_t percent) { ActiveSoundEditorMix_WaveAnalysisPerc(percent); });
    connect(mix, &Editor::WaveAnalysisDone, this,
            [this] { ActiveSoundEditorMix_WaveAnalysisDone(); });
    connect(mix, &Editor::MixAutomationStarted, this,
            [this] { ActiveSoundEditorMix_MixAutomationStarted(); });
    connect(mix, &Editor::MixAutomationPerc, this,
            [this](int16_t percent) { ActiveSoundEditorMix_MixAutomationPerc(percent); });
    connect(mix, &Editor::MixAutomationDone, this,
            [this](int32_t result) { ActiveSoundEditorMix_MixAutomationDone(result); });
    connect(mix, &Editor::SoundExportStarted, this,
            [this] { ActiveSoundEditorMix_SoundExportStarted(); });
    connect(mix, &Editor::SoundExportPerc, this,
            [this](int32_t percent) { ActiveSoundEditorMix_SoundExportPerc(percent); });
    connect(mix, &Editor::SoundExportDone, this,
            [this](int32_t result) { ActiveSoundEditorMix_SoundExportDone(result); });
    connect(mix, &Editor::DurationChanged, this,
            [this] { ActiveSoundEditorMix_RafraichirDuree(); });
}

// The percentage is written as received, while SetProgress limits it: 120 would read 120 here with
// the bar at 100. The label is repainted at once, so the text shows even while the caller keeps
// the event loop from running.
void Frm_Main_Montage::ShowStatus(const char16_t* what, int percent) {
    labelStatus_->setText(QString::fromUtf16(what) + QString::number(percent) +
                          QString::fromUtf16(StatusTexts::kPercent));
    labelStatus_->adjustSize();
    labelStatus_->repaint();
}

void Frm_Main_Montage::SetProgress(int percent) {
    // QProgressBar ignores a value outside its range, 0 to 100 here, so without the bound a 101
    // would leave the bar where it stood instead of filling it.
    progressBarPerc_->setValue(qBound(0, percent, 100));
    progressBarPerc_->repaint();
}

void Frm_Main_Montage::ActiveSoundEditorPistes_SoundLoadingStarted(int16_t) {
    SetProgress(0);
    ShowStatus(StatusTexts::kLoading, 0);
}

void Frm_Main_Montage::ActiveSoundEditorPistes_SoundLoadingPerc(int16_t, int16_t percent) {
    SetProgress(percent);
    ShowStatus(StatusTexts::kLoading, percent);
}

void Frm_Main_Montage::ActiveSoundEditorPistes_SoundLoadingDone(int16_t index, bool success) {
    if (success) {
        // The analysis is left to the timer, so it starts from the event loop and not inside the
        // editor's own signal. trackLoading_ stays true, as the load counts as running until the
        // analysis ends or fails to start. There is one request slot: a second request before the
        // tick replaces the first.
        pendingAction_ = kAnalyze + QString::number(index + 1);
        timerDoAction_->start();
        return;
    }
    Lib_Zunder_Montage::ReportEditorResult(
        activeSoundEditorPistes_[size_t(index)]->LastError(), -1,
        QStringLiteral("SoundLoadingDone"),
        kModule + QStringLiteral("ActiveSoundEditorPistes_SoundLoadingDone") +
            Lib_Zunder_Montage::TrackSuffix(index));
    // loadFailed_ carries the outcome and clearing trackLoading_ ends the wait. No request is
    // queued, so neither analysis nor waveform follows.
    loadFailed_ = true;
    trackLoading_ = false;
}

void Frm_Main_Montage::ActiveSoundEditorPistes_WaveAnalysisStart(int16_t) {
    SetProgress(0);
    ShowStatus(StatusTexts::kAnalysis, 0);
}

void Frm_Main_Montage::ActiveSoundEditorPistes_WaveAnalysisPerc(int16_t, int16_t percent) {
    SetProgress(percent);
    ShowStatus(StatusTexts::kAnalysis, percent);
}

void Frm_Main_Montage::ActiveSoundEditorPistes_WaveAnalysisDone(int16_t index) {
    // The request and the flag are both set before the events are pumped, since a handler run in
    // there may read them. The load thus ends before its waveform is displayed, which waits for
    // the timer's next tick.
    pendingAction_ = kDisplayWaveform + QString::number(index + 1);
    timerDoAction_->start();
    trackLoading_ = false;
    Lib_Zunder_Montage::Trap(kModule + QStringLiteral("ActiveSoundEditorPistes_WaveAnalysisDone"),
                             [] { Lib_Systeme::PumpPending(); });
}

void Frm_Main_Montage::ActiveSoundEditorPistes_RafraichirDuree(int16_t index) {
    // PaintTextDuration keeps 0 for the mix, so track index 0 is passed as 1.
    PaintTextDuration(int16_t(index + 1));
}

void Frm_Main_Montage::ActiveSoundEditorMix_SoundLoadingDone(bool success) {
    if (success) {
        pendingAction_ = kAnalyzeMixed;
        timerDoAction_->start();
        return;
    }
    // A failed mix load is reported and goes no further: loadFailed_ and trackLoading_ belong to
    // the tracks and stay as they are.
    Lib_Zunder_Montage::ReportEditorResult(
        activeSoundEditorMix_->LastError(), -1, QStringLiteral("SoundLoadingDone"),
        kModule + QStringLiteral("ActiveSoundEditorMix_SoundLoadingDone") + kMixSuffix);
}

void Frm_Main_Montage::ActiveSoundEditorMix_WaveAnalysisStart() {
    ShowStatus(StatusTexts::kAnalysis, 0);
    SetProgress(0);
    // The end of the mix automation hid the bar before this analysis was requested, so it has to
    // be shown again, already set back to 0.
    progressBarPerc_->show();
}

void Frm_Main_Montage::ActiveSoundEditorMix_WaveAnalysisPerc(int16_t percent) {
    SetProgress(percent);
    ShowStatus(StatusTexts::kAnalysis, percent);
}

void Frm_Main_Montage::ActiveSoundEditorMix_WaveAnalysisDone() {
    pendingAction_ = kDisplayWaveformMixed;
    timerDoAction_->start();
    progressBarPerc_->hide();
    labelStatus_->setText(QString::fromUtf16(StatusTexts::kIdle));
}

void Frm_Main_Montage::ActiveSoundEditorMix_MixAutomationStarted() {
    progressBarPerc_->setValue(0);
    progressBarPerc_->show();
    mixStarted_ = true;
    ShowStatus(StatusTexts::kMixing, 0);
}

void Frm_Main_Montage::ActiveSoundEditorMix_MixAutomationPerc(int16_t percent) {
    SetProgress(percent);
    ShowStatus(StatusTexts::kMixing, percent);
}

void Frm_Main_Montage::ActiveSoundEditorMix_MixAutomationDone(int32_t result) {
    // Raised for success and failure alike, so it tells that the automation ended and mixFailed_
    // tells how.
    mixDone_ = true;
    progressBarPerc_->hide();
    labelStatus_->setText(QString::fromUtf16(StatusTexts::kIdle));
    if (result == 0) {
        // A finished mix takes the same path as a loaded one: analysis at the next tick, then the
        // waveform once WaveAnalysisDone arrives.
        pendingAction_ = kAnalyzeMixed;
        timerDoAction_->start();
        mixFailed_ = false;
        return;
    }
    Lib_Zunder_Montage::ReportEditorResult(
        result, -1, QStringLiteral("MixAutomationDone"),
        kModule + QStringLiteral("ActiveSoundEditorMix_MixAutomationDone") + kMixSuffix);
    mixFailed_ = true;
}

void Frm_Main_Montage::ActiveSoundEditorMix_SoundExportStarted() {
    exportStarted_ = true;
    SetProgress(0);
    ShowStatus(StatusTexts::kExport, 0);
}

void Frm_Main_Montage::ActiveSoundEditorMix_SoundExportPerc(int32_t percent) {
    SetProgress(percent);
    ShowStatus(StatusTexts::kExport, percent);
}

void Frm_Main_Montage::ActiveSoundEditorMix_SoundExportDone(int32_t result) {
    // Raised whatever the result; exportFailed_ holds the outcome.
    exportDone_ = true;
    if (result == 0) {
        exportFailed_ = false;
        return;
    }
    const QString caller =
        kModule + QStringLiteral("ActiveSoundEditorMix_SoundExportDone") + kExportSuffix;
    // RunCommand clears this reason before a SaveAs and adds it to the reply when the export
    // fails, so it is stored as well as logged.
    exportReason_ = activeSoundEditorMix_->LastErrorReason();
    // The detailed text names the export file; when that name is empty, the general report of the
    // result code is used instead.
    if (exportFile_.isEmpty()) {
        Lib_Zunder_Montage::ReportEditorResult(result, -1, QStringLiteral("SoundExportDone"),
                                               caller);
    } else {
        Lib_Zunder_Montage::ReportEditorFailure(
            Lib_Zunder_Montage::ExportFailureText(result, exportFile_, exportReason_), -1,
            QStringLiteral("SoundExportDone"), caller);
    }
    exportFailed_ = true;
}

void Frm_Main_Montage::ActiveSoundEditorMix_RafraichirDuree() {
    PaintTextDuration(0);
}

// An analysis that cannot start would leave a load waiting for its bound: the load then ends as
// loaded, without its waveform.
void Frm_Main_Montage::Analyze(SoundEditor::Editor& editor, int16_t track, const QString& suffix) {
    // A result of 0 means that the analysis has started, not that it has ended: WaveAnalysisDone
    // tells the end and, for a track, clears trackLoading_.
    const int32_t result = editor.Analyze();
    if (result == 0) return;
    Lib_Zunder_Montage::ReportEditorResult(
        result, -1, QStringLiteral("Analyze"),
        kModule + QStringLiteral("TimerDoAction_Timer") + suffix);
    // The mix passes -1 as its track, so its failure cannot end a track load that is still waited
    // for.
    if (track >= 0) trackLoading_ = false;
}

void Frm_Main_Montage::DisplayWaveform(SoundEditor::Editor& editor, int waveform,
                                       const QString& suffix) {
    const int32_t result = editor.SetDisplayRange(0, -1);
    if (result != 0) {
        Lib_Zunder_Montage::ReportEditorResult(
            result, -1, QStringLiteral("WaveformAnalyzer.SetDisplayRange"),
            kModule + QStringLiteral("TimerDoAction_Timer") + suffix);
        return;
    }
    // Set after the range was accepted, so a failure leaves the flag as it was and asks for no
    // repaint.
    waveformShown_[size_t(waveform)] = true;
    // Schedules a repaint of one picture's rectangle. Slot 4 goes to pictureMix_, as
    // picturePistes_ holds the tracks' rectangles.
    update(waveform == kMixWaveform ? pictureMix_ : picturePistes_[size_t(waveform)]);
}

// The one deferred request; it stays in place after it has run, as nothing starts the timer
// again without a new one.
void Frm_Main_Montage::TimerDoAction_Timer() {
    // The timer repeats every 100 ms, so without this the same request would run again at each
    // tick. It is stopped before the action and not after, so a request raised during the action
    // can restart it.
    timerDoAction_->stop();
    Lib_Zunder_Montage::Trap(kModule + QStringLiteral("TimerDoAction_Timer"), [&] {
        if (pendingAction_ == kAnalyzeMixed) {
            Analyze(*activeSoundEditorMix_, -1, kMixSuffix);
        } else if (pendingAction_ == kDisplayWaveformMixed) {
            DisplayWaveform(*activeSoundEditorMix_, kMixWaveform, kMixSuffix);
        } else {
            // The number is matched back to its index: "Analyze3" is found at i = 2 and starts the
            // editor of index 2. A text that matches nothing does nothing.
            for (size_t i = 0; i < activeSoundEditorPistes_.size(); ++i) {
                if (pendingAction_ == kAnalyze + QString::number(i + 1)) {
                    Analyze(*activeSoundEditorPistes_[i], int16_t(i),
                            Lib_Zunder_Montage::TrackSuffix(int16_t(i)));
                }
            }
            for (size_t i = 0; i < activeSoundEditorPistes_.size(); ++i) {
                if (pendingAction_ == kDisplayWaveform + QString::number(i + 1)) {
                    DisplayWaveform(*activeSoundEditorPistes_[i], int(i),
                                    Lib_Zunder_Montage::TrackSuffix(int16_t(i)));
                }
            }
        }
    });
}

// Runs every 100 ms and works the buttons and the status out afresh from the editors, so no event
// handler has to keep them in step. One track with a duration above 0 is enough to enable the
// start button; the three playback buttons depend on the mix alone.
void Frm_Main_Montage::Timer1_Timer() {
    Lib_Zunder_Montage::Trap(kModule + QStringLiteral("Timer1_Timer"), [&] {
        bool anyTrack = false;
        for (const SoundEditor::Editor* editor : activeSoundEditorPistes_) {
            if (editor->SoundDuration() > 0) anyTrack = true;
        }
        commandStart_->setEnabled(anyTrack);
        const bool mixHolds = activeSoundEditorMix_->SoundDuration() > 0;
        for (QPushButton* button : {commandPlay_, commandPause_, commandStop_}) {
            button->setEnabled(mixHolds);
        }
        QString status = QString::fromUtf16(StatusTexts::kIdle);
        // This replaces whatever text the event handlers wrote: the mix editor's own text while
        // its state is above 0, the idle text otherwise.
        if (activeSoundEditorMix_->State() > 0) status = activeSoundEditorMix_->StatusText();
        // Compared first, so an unchanged text does not cause a new layout ten times a second.
        if (labelStatus_->text() != status) {
            labelStatus_->setText(status);
            labelStatus_->adjustSize();
        }
    });
}

// Index 0 is the mix and index n is track n - 1: 3 takes the label, the editor and the place at
// position 2. The place is looked up each time, so a label narrowed for a short text can widen
// again for a longer one.
void Frm_Main_Montage::PaintTextDuration(int16_t index) {
    Lib_Zunder_Montage::Trap(kModule + QStringLiteral("PaintTextDuration"), [&] {
        QLabel* label = index == 0 ? labelDurationMix_ : labelDuration_[size_t(index - 1)];
        const SoundEditor::Editor* editor =
            index == 0 ? activeSoundEditorMix_ : activeSoundEditorPistes_[size_t(index - 1)];
        const MontageLayout::LabelPlace& place =
            index == 0 ? MontageLayout::kLabelDurationMix
                       : MontageLayout::kLabelDuration[size_t(index - 1)];
        const QString text = editor->DurationText();
        // Set before the width is worked out, because sizeHint measures the text the label holds.
        label->setText(text);
        // Sized to its text, but never beyond its place, whatever the font.
        const QRect room = MontageLayout::Pixels(place.place);
        const int width = qMin(label->sizeHint().width(), room.width());
        // QRect::right() is left + width - 1, hence the + 1. In a room 80 wide from 100, right()
        // is 179; a text 50 wide then starts at 130 and ends at 179, flush with the room's edge.
        label->setGeometry(place.rightAligned ? room.right() - width + 1 : room.left(), room.top(),
                           width, room.height());
        // An empty label is hidden because it fills its own background and could still cover part
        // of a waveform.
        label->setVisible(!text.isEmpty());
    });
}
