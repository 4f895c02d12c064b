// Reading a range of a sound file: a range that starts where the file has no sound left reads
// nothing, and says so at once, whatever the rate asked.
#include "platform/soundeditor/sample_reader.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace SoundEditorTests {
namespace {

using SoundEditor::Engine::SampleReader;

class SampleReaderTest : public EditorTest {};

TEST_F(SampleReaderTest, ARangeFromPastTheFilesEndReadsNothing) {
    const QString path = Tone("tone.wav", 44100, 2, 500, {{440, 0.5, 0, 500}});
    for (const int rate : {0, 48000}) {
        SCOPED_TRACE(rate);
        SampleReader reader;
        ASSERT_TRUE(reader.Open(path, 2000, SampleReader::kToTheEnd, rate, 2));
        std::vector<float> left(1024), right(1024);
        float* planes[] = {left.data(), right.data()};
        EXPECT_EQ(reader.Read(planes, 1024), 0);
        EXPECT_EQ(reader.Read(planes, 1024), 0);
    }
}

}  // namespace
}  // namespace SoundEditorTests
