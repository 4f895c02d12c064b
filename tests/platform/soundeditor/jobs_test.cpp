// An editor runs one job at a time: it refuses other work (CloseSound included) while a job runs,
// says which job runs, and an editor destroyed in the middle of a job stops it cleanly.
#include <gtest/gtest.h>

#include <memory>

#include "editor_fixture.h"

namespace SoundEditorTests {
namespace {

// These tests start a load, an export or an analysis on an editor and act on that editor before
// the job has ended. The fixture's track_ holds a one-second tone that serves as the source of
// every mix here. Starting calls return a Result at once, while the end of a load or export comes
// later as a signal, so the order is start, act, then wait for the signal. Other tests check which
// mix items are refused, and what becomes of a mix when its source file is removed or the mix is
// closed.
class JobsTest : public EditorTest {
protected:
    void SetUp() override {
        tone_ = Tone("tone.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}});
        ASSERT_TRUE(Load(track_, tone_));
    }

    // A mix ten minutes long (a tone at each end), long enough to be still running when a test
    // acts on it right after starting a job.
    void MakeLongMix(Editor& mix) {
        ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, 100, 0), Result::Ok);
        // The tone lasts 1000 ms, so an item placed at 599000 ms ends the mix at exactly 600000
        // ms.
        ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, 100, 599000), Result::Ok);
        ASSERT_EQ(Execute(mix), Result::Ok);
    }

    QString tone_;
    Editor track_;
};

TEST_F(JobsTest, RefusesEveryOtherJobAndCloseWhileALoadRuns) {
    Editor editor;
    ASSERT_EQ(editor.LoadSound(tone_), Result::Ok);
    EXPECT_TRUE(editor.Busy());
    EXPECT_EQ(editor.State(), 1);
    EXPECT_EQ(editor.StatusText(), "Chargement: 0 %");
    EXPECT_EQ(editor.CloseSound(), Result::Busy);
    EXPECT_EQ(editor.LastError(), Result::Busy);
    EXPECT_EQ(editor.LoadSound(tone_), Result::Busy);
    // This editor has no sound and no mix items yet, so an idle one would answer NoSound here and
    // Empty to MixAutomationExecute. Getting Busy shows that the running job is checked first.
    EXPECT_EQ(editor.Analyze(), Result::Busy);
    EXPECT_EQ(editor.MixAutomationItemAddFromEditor(track_, 0, -1, 100, 0), Result::Busy);
    EXPECT_EQ(editor.MixAutomationExecute(), Result::Busy);
    EXPECT_EQ(editor.ExportToFile(44100, 2, 128000, 0, -1, Path("x.mp3")), Result::Busy);
    // The spy can be made after the load began because signals arrive through the event loop,
    // which has not run yet.
    QSignalSpy done(&editor, &Editor::SoundLoadingDone);
    ASSERT_TRUE(Caught(done));
    EXPECT_FALSE(editor.Busy());
    EXPECT_EQ(editor.State(), 0);
    EXPECT_EQ(editor.StatusText(), "");
    EXPECT_EQ(editor.CloseSound(), Result::Ok);
}

TEST_F(JobsTest, RefusesCloseDuringAnExportWhichThenCompletes) {
    Editor mix;
    MakeLongMix(mix);
    QSignalSpy done(&mix, &Editor::SoundExportDone);
    ASSERT_EQ(mix.ExportToFile(44100, 2, 128000, 0, -1, Path("mix.mp3")), Result::Ok);
    EXPECT_EQ(mix.State(), 4);
    EXPECT_EQ(mix.CloseSound(), Result::Busy);
    ASSERT_TRUE(Caught(done));
    // The export's signal carries a Result code, unlike SoundLoadingDone, which carries a bool.
    EXPECT_EQ(done.first().first().toInt(), Result::Ok);
    EXPECT_EQ(mix.SoundDuration(), 600000);
}

TEST_F(JobsTest, AMixNeedsItemsAndItemsNeedASoundInTheirRange) {
    Editor mix;
    Editor empty;
    EXPECT_EQ(mix.MixAutomationExecute(), Result::Empty);
    EXPECT_EQ(mix.MixAutomationItemAddFromEditor(empty, 0, -1, 100, 0), Result::NoSound);
    EXPECT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, 2000, 100, 0), Result::OutOfRange);
    EXPECT_EQ(mix.MixAutomationItemAddFromEditor(track_, 500, 500, 100, 0), Result::OutOfRange);
    EXPECT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, -5, 0), Result::OutOfRange);
    EXPECT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, 100, -1), Result::OutOfRange);
    // Still Empty, so none of the refused adds left an item behind.
    EXPECT_EQ(mix.MixAutomationExecute(), Result::Empty);
}

TEST_F(JobsTest, AMixWhoseFileWentAwayFails) {
    Editor mix;
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, 100, 0), Result::Ok);
    // The add succeeded while the file existed; its absence shows only when the mix is executed,
    // even though track_ still has the sound loaded.
    ASSERT_TRUE(QFile::remove(tone_));
    EXPECT_EQ(Execute(mix), Result::InvalidFile);
    EXPECT_EQ(mix.LastError(), Result::InvalidFile);
    EXPECT_EQ(mix.SoundDuration(), 0);
}

TEST_F(JobsTest, CloseForgetsTheMixItems) {
    Editor mix;
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track_, 0, -1, 100, 0), Result::Ok);
    ASSERT_EQ(Execute(mix), Result::Ok);
    ASSERT_EQ(mix.CloseSound(), Result::Ok);
    EXPECT_EQ(mix.MixAutomationExecute(), Result::Empty);
}

TEST_F(JobsTest, DestroyingAnEditorDuringAnExportStopsItAndLeavesNoFile) {
    auto mix = std::make_unique<Editor>();
    MakeLongMix(*mix);
    // Taken after the mix is built, so the list already holds the tone's file and any difference
    // later comes from the export.
    const QStringList before = Files();
    ASSERT_EQ(mix->ExportToFile(44100, 2, 128000, 0, -1, Path("mix.mp3")), Result::Ok);
    QSignalSpy progress(mix.get(), &Editor::SoundExportPerc);
    // Waiting for the first progress makes sure the export is under way, not merely accepted, when
    // the editor goes.
    ASSERT_TRUE(Caught(progress));
    // The destructor has to stop the job and remove its partial output before it returns, since
    // the folder is compared right after.
    mix.reset();
    EXPECT_EQ(Files(), before);
}

TEST_F(JobsTest, DestroyingAnEditorDuringAnAnalysisStopsIt) {
    // A long tone file is scanned in full by the analysis.
    auto editor = std::make_unique<Editor>();
    ASSERT_TRUE(Load(*editor, Tone("long.wav", 44100, 2, 120000, {{440, 0.5, 0, 120000}})));
    ASSERT_EQ(editor->Analyze(), Result::Ok);
    editor.reset();
    // There is no result to compare: the test passes if the destructor returns without a crash or
    // a hang.
    SUCCEED();
}

}  // namespace
}  // namespace SoundEditorTests
