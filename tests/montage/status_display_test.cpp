// The montage window's status display under its editors' events: the status texts and the
// progress bar of each event, the tick that sets the buttons and "Repos", the chain of a real
// load into its analysis and duration label, and the reports of a failed mix and export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "montage/frm_main_montage.h"
#include "platform/soundeditor/sound_editor.h"
#include "support/temp_site.h"
#include "support/tone_wav.h"
#include "system/ticks.h"

namespace {

using SoundEditor::Editor;

// Bounds of the waits: a few refresh ticks, and a short sound's load and analysis.
constexpr int kTickBoundMs = 5000;
// Longer than the tick's bound because it covers a whole chain: the load, the analysis that
// follows it and the duration label.
constexpr int kLoadBoundMs = 30000;

// The helpers are public because the event cases call them through a StatusDisplayTest reference,
// and a derived test may not reach protected members of its base that way.
class StatusDisplayTest : public ::testing::Test {
public:
    template <class Control>
    Control& Find(const char* name) {
        // Matches the type as well as the object name, so a control that keeps its name but
        // changes its class is reported too.
        auto* control = window_.findChild<Control*>(QLatin1String(name));
        if (control == nullptr) ADD_FAILURE() << name;
        return *control;
    }
    Editor& Track(int index) {
        return *window_.findChild<Editor*>(QStringLiteral("ActiveSoundEditorPistes_%1").arg(index));
    }
    Editor& Mix() { return Find<Editor>("ActiveSoundEditorMix"); }
    QLabel& Status() { return Find<QLabel>("LabelStatus"); }
    QProgressBar& Progress() { return Find<QProgressBar>("ProgressBarPerc"); }
    // Start comes first, the only one of the four that a loaded track enables without a mix.
    QList<QPushButton*> Buttons() {
        return {&Find<QPushButton>("CommandStart"), &Find<QPushButton>("CommandPlay"),
                &Find<QPushButton>("CommandPause"), &Find<QPushButton>("CommandStop")};
    }
    // Runs the event loop until the refresh tick has run at least once.
    void AwaitTick() {
        // A text that the window does not write itself. Any change of it therefore shows that a
        // tick has run, even when the status was already "Repos".
        Status().setText(QStringLiteral("before the tick"));
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [this] { return Status().text() != QStringLiteral("before the tick"); }, kTickBoundMs));
    }
    // A tone of the site's sounds folder, loaded into editor, the window's chain run to its end.
    void LoadTone(Editor& editor, QLabel& duration) {
        const QString native = site_.Native(QStringLiteral("C:\\Sons\\Tone.wav"));
        QDir().mkpath(QFileInfo(native).path());
        ASSERT_TRUE(WriteToneWav(native, 44100, 2, 1500, {{440, 0.5, 0, 1500}}));
        // 0 only says that the load was accepted. The rest happens in events, hence the pumping
        // that follows.
        ASSERT_EQ(editor.LoadSound(native), 0);
        // All three are needed: an editor that is not busy may be between its load and its
        // analysis, and the label appears on its own. Waiting for one of them could end too early.
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [&] { return !editor.Busy() && !editor.Waveform(8).isEmpty() && !duration.isHidden(); },
            kLoadBoundMs));
    }

protected:
    TempSite site_;
    // Declared after site_, so the window is built once the site exists and is destroyed before
    // the site goes.
    Frm_Main_Montage window_;
};

struct EventCase {
    const char* name;
    // Emits one signal of an editor by hand, so the display is tested without a real job behind
    // it.
    std::function<void(StatusDisplayTest&)> raise;
    const char* status;
    // The bar's value after the event. Events that end a job leave the value as it was.
    int progress;
    int barShown;  // -1: left as it was
};

}  // namespace

TEST_F(StatusDisplayTest, EachEventShowsItsStatusAndProgressUntilTheNextTick) {
    // The cases share one window and run in order. "mix analysis done" expects 40 and "mix done"
    // expects 12 because the event before each left that value, so moving a case changes what its
    // neighbours should expect. An export sets the bar's value but does not show it.
    const EventCase cases[] = {
        {"track load started", [](auto& t) { emit t.Track(0).SoundLoadingStarted(); },
         "Chargement: 0 %", 0, -1},
        {"track load at 57", [](auto& t) { emit t.Track(1).SoundLoadingPerc(57); },
         "Chargement: 57 %", 57, -1},
        {"track analysis started", [](auto& t) { emit t.Track(2).WaveAnalysisStart(); },
         "Analyse: 0 %", 0, -1},
        {"track analysis at 33", [](auto& t) { emit t.Track(3).WaveAnalysisPerc(33); },
         "Analyse: 33 %", 33, -1},
        {"mix analysis started", [](auto& t) { emit t.Mix().WaveAnalysisStart(); }, "Analyse: 0 %",
         0, 1},
        {"mix analysis at 40", [](auto& t) { emit t.Mix().WaveAnalysisPerc(40); }, "Analyse: 40 %",
         40, 1},
        {"mix analysis done", [](auto& t) { emit t.Mix().WaveAnalysisDone(); }, "Repos", 40, 0},
        {"mix started", [](auto& t) { emit t.Mix().MixAutomationStarted(); },
         "Mixage en cours: 0 %", 0, 1},
        {"mix at 12", [](auto& t) { emit t.Mix().MixAutomationPerc(12); }, "Mixage en cours: 12 %",
         12, 1},
        {"mix done", [](auto& t) { emit t.Mix().MixAutomationDone(0); }, "Repos", 12, 0},
        {"export started", [](auto& t) { emit t.Mix().SoundExportStarted(); },
         "Export en cours: 0 %", 0, 0},
        {"export at 88", [](auto& t) { emit t.Mix().SoundExportPerc(88); }, "Export en cours: 88 %",
         88, 0},
    };
    // No event loop runs between an event and its check, so no tick comes between.
    for (const EventCase& c : cases) {
        c.raise(*this);
        EXPECT_EQ(Status().text(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(Progress().value(), c.progress) << c.name;
        if (c.barShown >= 0) {
            // The window is never shown, so isVisible() would be false for every control.
            // isVisibleTo() tells whether the bar would be seen if the window were.
            EXPECT_EQ(Progress().isVisibleTo(&window_), c.barShown == 1) << c.name;
        }
    }
    emit Track(1).SoundLoadingPerc(57);
    // Replaces the loading text with its own before waiting, so the "Repos" checked next was
    // written by the tick.
    AwaitTick();
    EXPECT_EQ(Status().text(), QStringLiteral("Repos"));
}

TEST_F(StatusDisplayTest, WithoutSoundEveryTickDisablesTheButtonsAndShowsRepos) {
    // Read before any event loop has run, so this is the text the window starts with.
    EXPECT_EQ(Status().text(), QStringLiteral("Aucun son à mixer"));
    // Enabled by hand first; otherwise buttons that were disabled from the start would pass
    // without the tick doing anything.
    for (QPushButton* button : Buttons()) button->setEnabled(true);
    AwaitTick();
    EXPECT_EQ(Status().text(), QStringLiteral("Repos"));
    for (QPushButton* button : Buttons())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(StatusDisplayTest, ALoadedTrackIsAnalysedShowsItsDurationAndEnablesTheMix) {
    QLabel& duration = Find<QLabel>("LabelDuration_2");
    // An ASSERT inside LoadTone returns only from LoadTone. This wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(LoadTone(Track(2), duration));
    EXPECT_EQ(duration.text(), Track(2).DurationText());
    // Two empty texts would also be equal, so the comparison above is not enough.
    EXPECT_FALSE(duration.text().isEmpty());
    // Only the track that was loaded may be analysed; the others must not have been given a
    // waveform.
    for (int other : {0, 1, 3}) EXPECT_TRUE(Track(other).Waveform(8).isEmpty()) << other;

    AwaitTick();
    EXPECT_EQ(Status().text(), QStringLiteral("Repos"));
    // One loaded track is enough to start a mix, but playing, pausing and stopping have to wait
    // until the mix editor holds a sound.
    EXPECT_TRUE(Find<QPushButton>("CommandStart").isEnabled());
    for (const char* name : {"CommandPlay", "CommandPause", "CommandStop"})
        EXPECT_FALSE(Find<QPushButton>(name).isEnabled()) << name;

    QLabel& mixDuration = Find<QLabel>("LabelDurationMix");
    // Loading a tone straight into the mix editor takes the place of a real mix and gives the
    // buttons the sound they wait for.
    ASSERT_NO_FATAL_FAILURE(LoadTone(Mix(), mixDuration));
    EXPECT_EQ(mixDuration.text(), Mix().DurationText());
    AwaitTick();
    for (QPushButton* button : Buttons())
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

// A failed load is the log's to tell: the refresh shows the idle text, as after any job.
TEST_F(StatusDisplayTest, AFailedLoadLeavesTheIdleTextAtTheNextRefresh) {
    const QString file = QStringLiteral("C:\\Sons\\Track.wav");
    // First a missing file, then a file that is no sound. The cast gives both entries the one type
    // that the list needs.
    for (const char* content : {static_cast<const char*>(nullptr), "No sound, only text."}) {
        QFile::remove(site_.Native(file));
        if (content != nullptr) WriteBytes(site_.Native(file), QByteArray(content));
        // Both failures come back as false from the call itself, so there is no later event to
        // wait for before the tick.
        EXPECT_FALSE(window_.ChargerSonSurPiste(1, file, 0, 0, 0, 0, 0, 0, 0));
        AwaitTick();
        EXPECT_EQ(Status().text(), QStringLiteral("Repos"));
    }
}

TEST_F(StatusDisplayTest, AFailedMixOrExportIsReportedUnderItsOwnCaller) {
    emit Mix().MixAutomationDone(SoundEditor::Result::EncoderFailed);
    emit Mix().SoundExportDone(SoundEditor::Result::CreateFailed);
    // A result of 0 is a success and must add no report: the export's count below stays at 1
    // although its signal was raised twice.
    emit Mix().SoundExportDone(0);
    EXPECT_EQ(site_
                  .LogLinesWith(QStringLiteral(
                      "Frm_Main_Montage:ActiveSoundEditorMix_MixAutomationDone:Track:Mixe"))
                  .size(),
              1);
    EXPECT_EQ(site_
                  .LogLinesWith(QStringLiteral(
                      "Frm_Main_Montage:ActiveSoundEditorMix_SoundExportDone:Track:Lixe"))
                  .size(),
              1);
}
