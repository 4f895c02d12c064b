// Loading sound files into an editor: the length it finds, the events it sends in order, and
// what it does with files that are not sound.
#include <gtest/gtest.h>

#include <QFile>

#include "editor_fixture.h"

namespace SoundEditorTests {
namespace {

// Each test writes a file into the test's folder, loads it and compares what the editor reports
// with how the file was made. A load can fail in two places: in the LoadSound call itself, when no
// job starts, or later through SoundLoadingDone with false, after the call returned Ok. Both leave
// InvalidFile as the last error. A successful load sets the duration and its text, which stay
// until another load or CloseSound.
class LoadTest : public EditorTest {};

struct LengthCase {
    int rate;
    int channels;
    int64_t durationMs;
};

TEST_F(LoadTest, FindsTheLengthOfToneFilesOfAnyRateAndChannelCount) {
    const LengthCase cases[] = {{44100, 2, 2500}, {22050, 1, 1234}, {48000, 2, 61000}};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.rate);
        const QString path =
            Tone("tone.wav", c.rate, c.channels, c.durationMs, {{440, 0.5, 0, c.durationMs}});
        // A new editor for each case, so no length is carried over from the case before.
        Editor editor;
        ASSERT_TRUE(Load(editor, path));
        EXPECT_NEAR(editor.SoundDuration(), c.durationMs, 2);
        EXPECT_FALSE(editor.Busy());
    }
}

TEST_F(LoadTest, SendsStartedThenProgressUpToAHundredThenDoneAndTheDuration) {
    const QString path = Tone("tone.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}});
    Editor editor;
    QStringList events;
    QObject::connect(&editor, &Editor::SoundLoadingStarted, [&] { events << "started"; });
    QObject::connect(&editor, &Editor::SoundLoadingPerc,
                     [&](int16_t percent) { events << QString("perc %1").arg(percent); });
    QObject::connect(&editor, &Editor::DurationChanged, [&] { events << "duration"; });
    QObject::connect(&editor, &Editor::SoundLoadingDone,
                     [&](bool success) { events << QString("done %1").arg(success); });
    // Connected after the recording lambdas, and Qt calls slots in connection order, so "done" is
    // already in the list when the spy sees the signal.
    QSignalSpy done(&editor, &Editor::SoundLoadingDone);
    ASSERT_EQ(editor.LoadSound(path), Result::Ok);
    EXPECT_TRUE(editor.Busy());
    EXPECT_TRUE(events.isEmpty()) << "events arrive through the event loop, not inside the call";
    ASSERT_TRUE(Caught(done));
    // Four is the least possible: started, perc 100, duration, done. The number of progress steps
    // in between is left open, so only the two ends of the list are compared.
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(events.first(), "started");
    EXPECT_EQ(events.mid(events.size() - 3), QStringList({"perc 100", "duration", "done 1"}));
}

TEST_F(LoadTest, FindsTheLengthOfAnMp3ByDecodingIt) {
    // An MP3 made by the editor's own export of a 3 s tone.
    const QString tone = Tone("tone.wav", 44100, 2, 3000, {{440, 0.5, 0, 3000}});
    Editor source;
    ASSERT_TRUE(Load(source, tone));
    ASSERT_EQ(Export(source, 44100, 2, 128000, 0, -1, Path("tone.mp3")), Result::Ok);
    Editor editor;
    ASSERT_TRUE(Load(editor, Path("tone.mp3")));
    // Wider than the 2 ms allowed for WAV files, because an MP3 is made of whole frames: 1152
    // samples at 44100 Hz last about 26 ms.
    EXPECT_NEAR(editor.SoundDuration(), 3000, 30);
}

TEST_F(LoadTest, RefusesAMissingFileAtOnce) {
    Editor editor;
    // The call itself fails and no job starts, so there is no done signal to wait for.
    EXPECT_EQ(editor.LoadSound(Path("missing.wav")), Result::InvalidFile);
    EXPECT_EQ(editor.LastError(), Result::InvalidFile);
    EXPECT_FALSE(editor.Busy());
}

TEST_F(LoadTest, ReportsAFileThatIsNotSoundAsAFailedLoad) {
    QFile text(Path("notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are not the sounds you are looking for.\n");
    // Closing flushes the text to disk before the editor opens the file by name.
    text.close();
    Editor editor;
    QSignalSpy done(&editor, &Editor::SoundLoadingDone);
    // The file exists, so the load is accepted; that it holds no sound is found only by the job.
    ASSERT_EQ(editor.LoadSound(text.fileName()), Result::Ok);
    ASSERT_TRUE(Caught(done));
    EXPECT_FALSE(done.first().first().toBool());
    EXPECT_EQ(editor.LastError(), Result::InvalidFile);
    EXPECT_EQ(editor.SoundDuration(), 0);
}

TEST_F(LoadTest, ALoadReplacesTheSoundAndCloseForgetsIt) {
    Editor editor;
    ASSERT_TRUE(Load(editor, Tone("a.wav", 44100, 2, 1000, {{440, 0.5, 0, 1000}})));
    // Loaded over the first sound with no CloseSound between them.
    ASSERT_TRUE(Load(editor, Tone("b.wav", 44100, 2, 1500, {{440, 0.5, 0, 1500}})));
    EXPECT_NEAR(editor.SoundDuration(), 1500, 2);
    // 1500 ms reads as 0 hours, 0 minutes and 1.5 seconds.
    EXPECT_EQ(editor.DurationText(), "0:00:01.5");
    EXPECT_EQ(editor.CloseSound(), Result::Ok);
    EXPECT_EQ(editor.SoundDuration(), 0);
    EXPECT_EQ(editor.DurationText(), "");
}

}  // namespace
}  // namespace SoundEditorTests
