// The waveform analysis: its events, the columns it gives for the whole sound and for a display
// range, and a mix's waveform drawn from its items.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace SoundEditorTests {
namespace {

// Tones of known level and position are analysed, and the columns Waveform returns are compared
// with them. Waveform divides the display range, or the whole sound when none is set, into the
// number of columns asked, each holding the highest and lowest sample value of its stretch.
// Analysis has to come first: before it Waveform returns nothing. Columns that touch the start or
// end of a tone are mostly left out of the checks, since they may hold both tone and silence.
class WaveformTest : public EditorTest {};

// Whether every column of from..to is the tone (±amplitude) or silence.
void ExpectColumns(const QVector<SoundEditor::Peak>& columns, int from, int to, double amplitude) {
    // The column at to is not checked. Both peaks can be expected in each column because the
    // narrowest here lasts 60 ms, about 26 cycles of the 440 Hz tone.
    for (int c = from; c < to; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(columns.at(c).high, amplitude, 0.01);
        EXPECT_NEAR(columns.at(c).low, -amplitude, 0.01);
    }
}

TEST_F(WaveformTest, IsEmptyUntilAnalysedAndRefusedWithoutSound) {
    Editor editor;
    EXPECT_EQ(editor.Analyze(), Result::NoSound);
    ASSERT_TRUE(Load(editor, Tone("tone.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}})));
    // Empty, rather than 100 columns of silence.
    EXPECT_TRUE(editor.Waveform(100).isEmpty());
}

TEST_F(WaveformTest, SendsStartProgressAndDone) {
    Editor editor;
    ASSERT_TRUE(Load(editor, Tone("tone.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}})));
    QStringList events;
    QObject::connect(&editor, &Editor::WaveAnalysisStart, [&] { events << "start"; });
    QObject::connect(&editor, &Editor::WaveAnalysisPerc,
                     [&](int16_t percent) { events << QString("perc %1").arg(percent); });
    QObject::connect(&editor, &Editor::WaveAnalysisDone, [&] { events << "done"; });
    ASSERT_TRUE(Analyse(editor));
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), "start");
    EXPECT_EQ(events.mid(events.size() - 2), QStringList({"perc 100", "done"}));
}

TEST_F(WaveformTest, ShowsTheToneWhereItPlaysAndSilenceElsewhere) {
    Editor editor;
    ASSERT_TRUE(Load(editor, Tone("tone.wav", 22050, 1, 2000, {{440, 0.5, 0, 1000}})));
    ASSERT_TRUE(Analyse(editor));
    const QVector<SoundEditor::Peak> whole = editor.Waveform(20);
    ASSERT_EQ(whole.size(), 20);
    // 2000 ms in 20 columns is 100 ms each, so the tone ends between columns 9 and 10; those two
    // are skipped.
    ExpectColumns(whole, 0, 9, 0.5);
    ExpectColumns(whole, 11, 20, 0);
    ASSERT_EQ(editor.SetDisplayRange(1000, -1), Result::Ok);
    // The range starts where the tone ends, so column 0 is skipped.
    ExpectColumns(editor.Waveform(10), 1, 10, 0);
    ASSERT_EQ(editor.SetDisplayRange(200, 800), Result::Ok);
    // 600 ms in 10 columns is 60 ms each, all inside the tone, so no column is skipped.
    ExpectColumns(editor.Waveform(10), 0, 10, 0.5);
}

TEST_F(WaveformTest, AMixShowsItsItemsWhereTheyArePlacedAtTheirVolumes) {
    Editor track;
    ASSERT_TRUE(Load(track, Tone("tone.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}})));
    ASSERT_TRUE(Analyse(track));
    Editor mix;
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track, 0, -1, 100, 0), Result::Ok);
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(track, 0, -1, 50, 2000), Result::Ok);
    ASSERT_EQ(Execute(mix), Result::Ok);
    // The second item starts at 2000 ms and lasts 1000 ms.
    EXPECT_EQ(mix.SoundDuration(), 3000);
    ASSERT_TRUE(Analyse(mix));
    const QVector<SoundEditor::Peak> columns = mix.Waveform(30);
    ASSERT_EQ(columns.size(), 30);
    ExpectColumns(columns, 1, 9, 0.5);
    ExpectColumns(columns, 11, 19, 0);
    // Columns of 100 ms put the second item in 20 to 29, and half volume turns its 0.5 into 0.25.
    ExpectColumns(columns, 21, 29, 0.25);
}

}  // namespace
}  // namespace SoundEditorTests
