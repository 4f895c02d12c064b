// The pre-listening strip of the real main window on a DirectX output (SDL's dummy driver) with a
// generated tone: play, pause, resume and stop through the pictures, presses on the bar, the end
// of the sound seen by the timer, the missing file, a pause with nothing playing, another output
// nature, and the player events' log lines.
#include "bya/bya_prelisten.h"

#include <QFrame>
#include <QLabel>
#include <QtTest/QTest>

#include "options/frm_setup.h"
#include "platform/audio/audio_player.h"
#include "platform/paths/path_mapper.h"
#include "sound/output_pipes.h"
#include "state/settings_state.h"
#include "support/bya_window.h"
#include "support/tone_wav.h"

namespace {

// The window starts from a list without rows, because no test here reads the news grid.
const std::string kEmptyNews =
    "<?xml version=\"1.0\"?><browser><datalist count=\"0\"></datalist></browser>";
// These numbers pick the Image control and also the group of pictures in ExpectButton, so
// renumbering them would make the tests compare against another button's pictures.
constexpr int kPlay = 0, kPause = 1, kStop = 2;
// The right edge case of the bar test expects a seek to "3000 ms", so a change here must be made
// there too.
constexpr int64_t kToneMs = 3000;

class ByaPreListenTest : public ByaWindowTest {
protected:
    // The window comes first, then the output settings, then the shared state. A failed ASSERT in
    // SetUp keeps the test body from running, so no test clicks without an initialised output.
    void SetUp() override {
        StartWith(kEmptyNews);
        FrmSetup* setup = FrmSetup::Instance();
        setup->SetCheckSoundCard(1);
        // Going through 0 makes the choice of 1 a change, whatever nature was set before.
        setup->SetComboNatureTrancheOut(0);
        setup->SetComboNatureTrancheOut(1);
        ASSERT_EQ(Settings.OutputPipeNature, 1);
        ASSERT_TRUE(Sound.OutputPipeTable[0].Initialised);
        // The stream records are global and outlive a test, so they are cleared here.
        Lib_Bya::PreListenStreamState = {};
        ByaState.ByaSoundFile = Tone(QStringLiteral("tone.wav"), kToneMs);
        // The length is held apart from the file. A test that swaps the tone must set both, as the
        // 500 ms one does.
        ByaState.PreListenLength = int32_t(kToneMs);
    }
    // Both writes go to the native path, while the caller gets the program's own form of the name,
    // the one ByaSoundFile takes.
    QString Tone(const QString& name, int64_t ms) {
        const QString file = WorkFile(name);
        WriteBytes(Paths::ToNative(file), {});
        // EXPECT, not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(WriteToneWav(Paths::ToNative(file), 48000, 2, ms, {{440, 0.5, 0, ms}}));
        return file;
    }
    void Click(int button) { QTest::mouseClick(Image(button), Qt::LeftButton); }
    QString Tag(int button) const { return Image(button)->property("Tag").toString(); }
    // The button shows its own picture for its state, and its Tag says the same.
    void ExpectButton(int button, bool on) const {
        SCOPED_TRACE(button);
        EXPECT_EQ(Tag(button), on ? QStringLiteral("ON") : QString());
        const QPixmap shown = Image(button)->pixmap();
        // Copies of a pixmap share their cache key, so equal keys mean the same picture without
        // comparing pixels. Each button owns a group of four entries, with off at 1 and on at 2:
        // pause shown on is 4 * 1 + 2 = 6, stop shown off is 4 * 2 + 1 = 9.
        EXPECT_EQ(shown.cacheKey(),
                  Page().PreListenPictures()[size_t(4 * button + (on ? 2 : 1))].cacheKey());
    }
    static const Lib_Bya::PreListenStream& Stream() { return Lib_Bya::PreListenStreamState[0]; }
    // This asks the player itself. The tests check it beside Stream(), so a record that drifts
    // from the real output is noticed.
    static Audio::StreamStatus PlayerStatus() { return Lib_DirectX::PipePlayer(0).Status(0); }
    int BarIn() const { return Find<QFrame>("ShapeProgressBarIn")->width(); }
    // geometry() is relative to the bar's parent, so the point only fits a press sent to the
    // widget that holds the bar. For a bar at x 10 with width 200, share 0.5 gives 110 and share
    // 1.0 gives 210.
    QPoint BarPoint(double share) const {
        const QRect bar = Find<QFrame>("ShapeProgressBarOut")->geometry();
        return {bar.x() + int(share * bar.width()), bar.y() + bar.height() / 2};
    }
    QStringList Log() const { return demo.DailyLogLines(); }
    // The lines written since before was read (its last element is the empty text after the
    // last line end).
    QStringList Since(const QStringList& before) const {
        // With before as "a", "b" and the empty text, its size is 3 and two lines are skipped, so
        // the result starts with the line that took the place of the empty text. The max covers a
        // log that had nothing at all.
        return Log().mid(std::max<qsizetype>(0, before.size() - 1));
    }
};

// Each step starts from the state the step before left, so the order of the clicks matters. After
// a click the stream record, the picture and the player are compared with one another.
TEST_F(ByaPreListenTest, PlayPauseResumeAndStopThroughThePictures) {
    Click(kPlay);
    EXPECT_TRUE(Stream().Loaded && Stream().Playing);
    ExpectButton(kPlay, true);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Playing);
    ASSERT_TRUE(Until([&] { return BarIn() > 0; })) << "the timer moves the bar";
    // The player's event reaches the log after the click has returned, so it is waited for.
    ASSERT_TRUE(Until([&] {
        return CountWith(Log(),
                         QStringLiteral("Sound playing |Sub: Frm_Main:Amp3dj1_SoundPlaying")) > 0;
    }));

    Click(kPause);
    EXPECT_TRUE(Stream().Paused);
    ExpectButton(kPause, true);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Paused);
    EXPECT_EQ(ByaState.PreListenStatus, 2);
    const int pausedWidth = BarIn();
    // qWait keeps the event loop running, so timers still fire during these 600 ms. A plain sleep
    // would hold them back and the check would pass for nothing.
    QTest::qWait(600);
    EXPECT_EQ(BarIn(), pausedWidth) << "the bar keeps its width while paused";

    Click(kPause);
    EXPECT_FALSE(Stream().Paused);
    ExpectButton(kPause, false);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Playing);

    // Play while paused resumes, with play shown on.
    Click(kPause);
    Click(kPlay);
    EXPECT_FALSE(Stream().Paused);
    ExpectButton(kPlay, true);
    ExpectButton(kPause, false);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Playing);

    // Unlike a pause, a stop unloads the sound and takes the bar back to 0. The stop picture
    // itself ends off as well.
    Click(kStop);
    for (int button : {kPlay, kPause, kStop}) ExpectButton(button, false);
    EXPECT_FALSE(Stream().Loaded || Stream().Playing || Stream().Paused);
    EXPECT_EQ(ByaState.PreListenStatus, 3);
    EXPECT_EQ(BarIn(), 0);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Stopped);

    // Play while playing stops.
    Click(kPlay);
    ASSERT_TRUE(Stream().Playing);
    Click(kPlay);
    EXPECT_FALSE(Stream().Playing);
    ExpectButton(kPlay, false);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Stopped);
}

TEST_F(ByaPreListenTest, TheEndOfTheSoundStopsWithEveryButtonOff) {
    ByaState.ByaSoundFile = Tone(QStringLiteral("short.wav"), 500);
    ByaState.PreListenLength = 500;
    Click(kPlay);
    ASSERT_TRUE(Stream().Playing);
    // Nothing is clicked after play, so Playing can only drop because the end of the sound was
    // noticed while the loop ran.
    ASSERT_TRUE(Until([] { return !Stream().Playing; }));
    for (int button : {kPlay, kPause, kStop}) ExpectButton(button, false);
    EXPECT_EQ(BarIn(), 0);
    EXPECT_EQ(ByaState.PreListenStatus, 3);
    // The log line has its own wait, as it need not be there yet when Playing drops.
    EXPECT_TRUE(Until([&] {
        return CountWith(Log(),
                         QStringLiteral("Sound done |Sub: Lib_DirectX:DirectXOutSoundDone")) > 0;
    }));
}

TEST_F(ByaPreListenTest, APressOnTheBarPlaysFromThere) {
    const QString seek = QStringLiteral("SeekSound: FadeInPosition: ");
    struct Case {
        const char* name;
        Qt::MouseButton button;
        double share;  // of the bar's width, from its left edge
        bool onBar;    // false: just above the bar
        bool plays;
        QString seekLine;  // empty: no seek
    };
    // A press at the left edge plays from 0 and needs no seek; one at the right edge seeks to the
    // full 3000 ms. The last two cases must start nothing, one for its button and one for its
    // place.
    const Case cases[] = {
        {"left edge", Qt::LeftButton, 0.0, true, true, QString()},
        {"right edge", Qt::LeftButton, 1.0, true, true, seek + QStringLiteral("3000 ms")},
        {"right button", Qt::RightButton, 0.5, true, false, QString()},
        {"above the bar", Qt::LeftButton, 0.5, false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the stopped state, and the log is read after the stop so that the
        // stop's own lines are not counted.
        Click(kStop);
        const QStringList before = Log();
        QPoint at = BarPoint(c.share);
        if (!c.onBar) at.setY(Find<QFrame>("ShapeProgressBarOut")->geometry().top() - 2);
        QTest::mousePress(Find<QWidget>("PicturePreEcoute_0"), c.button, {}, at);
        QTest::mouseRelease(Find<QWidget>("PicturePreEcoute_0"), c.button, {}, at);
        const QStringList after = Since(before);
        EXPECT_EQ(CountWith(after, QStringLiteral("Pre-listening: DirectX: Sound loaded")),
                  c.plays ? 1 : 0);
        // The bare prefix counts a seek to whatever position, so an extra one is caught; the full
        // line then checks the position.
        EXPECT_EQ(CountWith(after, seek), c.seekLine.isEmpty() ? 0 : 1);
        if (!c.seekLine.isEmpty()) {
            EXPECT_EQ(CountWith(after, c.seekLine), 1);
        }
        EXPECT_EQ(ByaState.PreListenStart, 0) << "a play that started starts next at 0";
    }
}

TEST_F(ByaPreListenTest, AMissingSoundFileIsToldAndPlayGoesBackOff) {
    const QString later = QStringLiteral("Vous devez d'abord le télécharger.");
    const QString missing = WorkFile(QStringLiteral("none.mp3"));
    // A name of blanks counts as no name, so its message carries no path, while a named file that
    // is missing is quoted.
    const struct {
        QString file;
        QString text;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("Fichier son non trouvé.\r\n\r\n") + later},
        {missing, QStringLiteral("Fichier son non trouvé: \r\n\r\n") + missing +
                      QStringLiteral("\r\n\r\n") + later},
    };
    for (const auto& c : cases) {
        ByaState.ByaSoundFile = c.file;
        Click(kPlay);
        // back() on an empty vector is undefined, hence the ASSERT. The boxes add up over the
        // cases, but the two texts differ, so the second case cannot pass on the first one's box.
        ASSERT_FALSE(demo.boxes.empty());
        EXPECT_EQ(demo.boxes.back().text, c.text);
        EXPECT_EQ(demo.boxes.back().icon, MsgBox::Icon::Critical);
        ExpectButton(kPlay, false);
        EXPECT_FALSE(Stream().Loaded);
    }
}

TEST_F(ByaPreListenTest, APauseWithNothingPlayingChangesNothing) {
    ByaState.PreListenStatus = 3;
    Click(kPause);
    ExpectButton(kPause, false);
    EXPECT_EQ(ByaState.PreListenStatus, 3);
    EXPECT_FALSE(Stream().Paused);

    // The next play and pause act as from the stopped state.
    Click(kPlay);
    ExpectButton(kPause, false);
    // One press must pause. Had the earlier press been remembered, this one would resume instead.
    Click(kPause);
    EXPECT_EQ(PlayerStatus(), Audio::StreamStatus::Paused);
    Click(kStop);
}

TEST_F(ByaPreListenTest, WithAnotherOutputNatureNothingPlays) {
    // Only the nature changes here, and the pipe stays initialised from SetUp, so it is the nature
    // that must hold back both the picture and the bar.
    Settings.OutputPipeNature = 2;
    Click(kPlay);
    QTest::mousePress(Find<QWidget>("PicturePreEcoute_0"), Qt::LeftButton, {}, BarPoint(0.5));
    ExpectButton(kPlay, false);
    EXPECT_FALSE(Stream().Loaded);
    EXPECT_EQ(CountWith(Log(), QStringLiteral("Pre-listening: Try to listen")), 0);
}

TEST_F(ByaPreListenTest, PlayerEventsAreLoggedForTheirPipeAndStream) {
    struct Case {
        // The handlers are called directly through this pointer, so pipes and streams that no real
        // player would report can be tried.
        void (ByaPage::*handler)(int, int);
        int pipe;
        int stream;
        const char* line;  // empty: nothing logged
        const char* label;
    };
    // Loaded, done and closed report a pipe or stream out of range, while playing and paused log
    // for pipe 1 too. The Bis handler logs under the plain playing name, which is why the label is
    // not taken from the handler.
    const Case cases[] = {
        {&ByaPage::Amp3dj1_SoundLoaded, 1, 0,
         "Err: NoPipe Out of range: 1 |Sub: ", "Amp3dj1_SoundLoaded"},
        {&ByaPage::Amp3dj1_SoundDone, 1, 0,
         "Err: NoPipe Out of range: 1 |Sub: ", "Amp3dj1_SoundDone"},
        {&ByaPage::Amp3dj1_SoundClosed, 1, 0,
         "Err: NoPipe Out of range: 1 |Sub: ", "Amp3dj1_SoundClosed"},
        {&ByaPage::Amp3dj1_SoundLoaded, 0, 4,
         "Err: NoStream Out of range: 4 |Sub: ", "Amp3dj1_SoundLoaded"},
        {&ByaPage::Amp3dj1_SoundPlaying, 1, 0, "Sound playing |Sub: ", "Amp3dj1_SoundPlaying"},
        {&ByaPage::Amp3dj1_SoundPlayingBis, 1, 2, "Sound playing |Sub: ", "Amp3dj1_SoundPlaying"},
        {&ByaPage::Amp3dj1_SoundPaused, 1, 3, "Sound paused |Sub: ", "Amp3dj1_SoundPaused"},
        {&ByaPage::Amp3dj1_SoundClosed, 0, 0, "", "Amp3dj1_SoundClosed"},
        {&ByaPage::Amp3dj1_SoundPlaying, 0, -1, "", "Amp3dj1_SoundPlaying"},
        {&ByaPage::Amp3dj1_TriggerReached, 1, 0, "", "Amp3dj1_TriggerReached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.pipe) + " " +
                     std::to_string(c.stream));
        const QStringList before = Log();
        (Page().*c.handler)(c.pipe, c.stream);
        const QStringList after = Since(before);
        const QString label = QStringLiteral("Frm_Main:") + QLatin1String(c.label);
        // For a case with no line the label alone must be absent, so a line with an unexpected
        // text fails too.
        if (c.line[0] == '\0') {
            EXPECT_EQ(CountWith(after, label), 0);
            continue;
        }
        EXPECT_EQ(CountWith(after, QLatin1String(c.line) + label), 1)
            << after.join(u'\n').toStdString();
    }
}

}  // namespace
