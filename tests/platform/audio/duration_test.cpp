// The length of sound files, measured without a stream: uncompressed, MP3 and the raw MPEG
// layer II files of the suite (".s48"), and the files it cannot read.
#include <QFile>

#include "audio_fixture.h"
#include "support/machine_needs.h"

namespace AudioTests {
namespace {

class DurationTest : public AudioTest {};

// One MPEG audio frame at 48 kHz lasts 24 ms.
constexpr int kFrameMs = 1152 * 1000 / kRate;

TEST_F(DurationTest, MeasuresUncompressedFilesToTheMillisecond) {
    struct Case {
        int rate;
        int channels;
        int64_t durationMs;
    };
    const Case cases[] = {{48000, 2, 1234}, {22050, 1, 2500}, {44100, 2, 61000}};
    Player player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durationMs);
        const QString path = Tone("tone.wav", c.durationMs, 0.5, c.rate, c.channels);
        EXPECT_NEAR(player.GetSoundFileDuration(path), c.durationMs, 1);
    }
}

TEST_F(DurationTest, MeasuresCompressedFilesWithinTheirFrames) {
    if (!HaveFfmpeg())
        KX7_SKIP_WITHOUT(MachineNeeds::kPackages)
            << "the ffmpeg program makes the compressed files";
    struct Case {
        const char* name;
        QStringList arguments;
        // MP3 counts the frames the encoder's delay and padding fill (a frame and a half);
        // layer II has no delay, only its last frame is padded.
        int64_t aboveAtMost;
    };
    const Case cases[] = {
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 2 * kFrameMs},
        {"tone.s48", {"-f", "mp2", "-c:a", "mp2", "-b:a", "256k"}, kFrameMs},
    };
    const QString tone = Tone("tone.wav", 3000);
    Player player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Encode(tone, c.arguments, Path(c.name)));
        const int32_t measured = player.GetSoundFileDuration(Path(c.name));
        EXPECT_GE(measured, 3000);
        EXPECT_LE(measured, 3000 + c.aboveAtMost);
    }
}

TEST_F(DurationTest, MeasuresAFileWhoseNameHoldsAColonAsAFile) {
    const QString tone = Tone("http:tone.wav", 700);
    Player player;
    EXPECT_NEAR(player.GetSoundFileDuration(tone), 700, 1);
}

TEST_F(DurationTest, AnswersANegativeCodeForWhatItCannotRead) {
    QFile text(Path("notes.s48"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Plain words, no sound.\n");
    text.close();
    for (const QString& path : {text.fileName(), Path("missing.wav"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        Player player;
        EXPECT_EQ(player.GetSoundFileDuration(path), Result::InvalidFile);
        EXPECT_EQ(player.LastError(), Result::InvalidFile);
    }
}

}  // namespace
}  // namespace AudioTests
