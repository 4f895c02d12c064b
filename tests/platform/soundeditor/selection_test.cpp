// The selection and display range of an editor: what they accept, what they refuse, and how the
// selection reads back.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace SoundEditorTests {
namespace {

// Ranges are given in milliseconds as a start and an end, where an end of -1 stands for the end of
// the sound. The selection needs only a loaded sound, while the display range also needs its
// analysis. The two differ on empty ranges: a selection may start and end at the same point, a
// display range may not. A refused selection changes nothing, and a new load clears the selection.
class SelectionTest : public EditorTest {};

TEST_F(SelectionTest, NeedsASound) {
    Editor editor;
    EXPECT_EQ(editor.SetSelection(0, -1), Result::NoSound);
    EXPECT_EQ(editor.SetDisplayRange(0, -1), Result::NoSound);
    // Set to values the call must overwrite, so the checks below prove that it writes all three
    // even without a sound.
    bool available = true;
    int32_t start = 1;
    int32_t end = 1;
    editor.GetSelection(available, start, end);
    EXPECT_FALSE(available);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, -1);
}

TEST_F(SelectionTest, AcceptsRangesInsideTheSoundAndRefusesOthers) {
    Editor editor;
    ASSERT_TRUE(Load(editor, Tone("tone.wav", 44100, 2, 2000, {{440, 0.5, 0, 2000}})));
    struct Case {
        int32_t start;
        int32_t end;
        int32_t result;
    };
    // The sound lasts 2000 ms, so the rows sit on its edges: 2000 is accepted as an end and as a
    // start, 2001 is refused. Of the negative ends only -1 has a meaning; -2 is out of range.
    const Case cases[] = {
        {0, -1, Result::Ok},
        {500, 1500, Result::Ok},
        {0, 2000, Result::Ok},
        {700, 700, Result::Ok},
        {2000, -1, Result::Ok},
        {1500, 500, Result::OutOfRange},
        {-1, 100, Result::OutOfRange},
        {0, 2001, Result::OutOfRange},
        {2500, -1, Result::OutOfRange},
        {0, -2, Result::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        // Puts a known selection in place before each case, so a refusal must read back as
        // 100..200 whatever the case before did.
        ASSERT_EQ(editor.SetSelection(100, 200), Result::Ok);
        EXPECT_EQ(editor.SetSelection(c.start, c.end), c.result);
        bool available = false;
        int32_t start = 0;
        int32_t end = 0;
        editor.GetSelection(available, start, end);
        EXPECT_TRUE(available);
        // A refused selection leaves the one before it.
        EXPECT_EQ(start, c.result == Result::Ok ? c.start : 100);
        // An open end reads back as the -1 that was given, not as 2000.
        EXPECT_EQ(end, c.result == Result::Ok ? c.end : 200);
    }
    EXPECT_EQ(editor.LastError(), Result::OutOfRange);
}

TEST_F(SelectionTest, ALoadStartsWithoutSelection) {
    Editor editor;
    const QString path = Tone("tone.wav", 44100, 2, 2000, {{440, 0.5, 0, 2000}});
    ASSERT_TRUE(Load(editor, path));
    ASSERT_EQ(editor.SetSelection(100, 200), Result::Ok);
    // Even loading the same file again drops the selection.
    ASSERT_TRUE(Load(editor, path));
    bool available = true;
    int32_t start = 0;
    int32_t end = 0;
    editor.GetSelection(available, start, end);
    EXPECT_FALSE(available);
}

TEST_F(SelectionTest, TheDisplayRangeWaitsForTheAnalysisAndStaysInsideTheSound) {
    Editor editor;
    ASSERT_TRUE(Load(editor, Tone("tone.wav", 44100, 2, 2000, {{440, 0.5, 0, 2000}})));
    EXPECT_EQ(editor.SetDisplayRange(0, -1), Result::NotAnalysed);
    ASSERT_TRUE(Analyse(editor));
    EXPECT_EQ(editor.SetDisplayRange(0, -1), Result::Ok);
    EXPECT_EQ(editor.SetDisplayRange(500, 1000), Result::Ok);
    // Refused because nothing would be shown, though SetSelection takes such a range.
    EXPECT_EQ(editor.SetDisplayRange(500, 500), Result::OutOfRange);
    EXPECT_EQ(editor.SetDisplayRange(0, 3000), Result::OutOfRange);
}

}  // namespace
}  // namespace SoundEditorTests
