// Mixing and exporting: tones placed by offset and volume come out of the MP3 where and as loud
// as they were placed, for a whole mix, a range of it, other rates and mono; settings the encoder
// refuses and files that cannot be written fail without leaving a file, saying the system's
// reason; what exports of ended processes left goes at the next export.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "editor_fixture.h"
#include "support/ended_process.h"
#include "support/machine_needs.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

namespace SoundEditorTests {
namespace {

// Tone A: 440 Hz for 3 s, stereo 44.1 kHz. Tone B: 1000 Hz for 2 s, mono 22.05 kHz, so the mix
// also resamples and spreads a mono sound. Both at half of full scale.
constexpr double kA = 440;
constexpr double kB = 1000;
constexpr double kLevel = 0.5;

class MixExportTest : public EditorTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Load(a_, Tone("a.wav", 44100, 2, 3000, {{kA, kLevel, 0, 3000}})));
        ASSERT_TRUE(Load(b_, Tone("b.wav", 22050, 1, 2000, {{kB, kLevel, 0, 2000}})));
        // A whole from 0 at full volume, B whole from 2 s at half: 4 s of mix.
        ASSERT_EQ(mix_.MixAutomationItemAddFromEditor(a_, 0, -1, 100, 0), Result::Ok);
        ASSERT_EQ(mix_.MixAutomationItemAddFromEditor(b_, 0, -1, 50, 2000), Result::Ok);
        ASSERT_EQ(Execute(mix_), Result::Ok);
    }

    Editor a_;
    Editor b_;
    Editor mix_;
};

// The expected level of a tone in a stretch of the exported file (ms of the file).
struct Level {
    int64_t fromMs;
    int64_t toMs;
    double frequency;
    double level;
};

void ExpectLevels(const Decoded& sound, const std::vector<Level>& levels) {
    for (int channel = 0; channel < sound.channels; ++channel) {
        for (const Level& l : levels) {
            SCOPED_TRACE(testing::Message() << "channel " << channel << ", " << l.frequency
                                            << " Hz, " << l.fromMs << ".." << l.toMs << " ms");
            const double measured = ToneLevel(sound, channel, l.frequency, l.fromMs, l.toMs);
            EXPECT_NEAR(measured, l.level, l.level == 0 ? 0.01 : 0.1 * l.level);
        }
    }
}

TEST_F(MixExportTest, PlacesEachToneAtItsOffsetAndVolume) {
    EXPECT_EQ(mix_.SoundDuration(), 4000);
    ASSERT_EQ(Export(mix_, 44100, 2, 128000, 0, -1, Path("mix.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("mix.mp3"));
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_NEAR(sound.DurationMs(), 4000, 50);
    ExpectLevels(sound, {{100, 1900, kA, kLevel},
                         {100, 1900, kB, 0},
                         {2100, 2900, kA, kLevel},
                         {2100, 2900, kB, kLevel / 2},
                         {3100, 3900, kA, 0},
                         {3100, 3900, kB, kLevel / 2}});
}

TEST_F(MixExportTest, ExportsOnlyTheRangeAsked) {
    ASSERT_EQ(Export(mix_, 44100, 2, 128000, 1000, 2500, Path("range.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("range.mp3"));
    EXPECT_NEAR(sound.DurationMs(), 1500, 50);
    ExpectLevels(sound, {{100, 900, kA, kLevel},
                         {100, 900, kB, 0},
                         {1100, 1400, kA, kLevel},
                         {1100, 1400, kB, kLevel / 2}});
}

TEST_F(MixExportTest, ResamplesAndFoldsToMonoAtTheSameLevel) {
    ASSERT_EQ(Export(mix_, 22050, 1, 64000, 0, -1, Path("mono.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("mono.mp3"));
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_NEAR(sound.DurationMs(), 4000, 50);
    ExpectLevels(sound, {{100, 1900, kA, kLevel}, {3100, 3900, kB, kLevel / 2}});
}

TEST_F(MixExportTest, ExportsALoadedFileToo) {
    ASSERT_EQ(Export(b_, 48000, 2, 192000, 500, -1, Path("b.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("b.mp3"));
    EXPECT_EQ(sound.rate, 48000);
    EXPECT_NEAR(sound.DurationMs(), 1500, 50);
    ExpectLevels(sound, {{100, 1400, kB, kLevel}});
}

// Where the first sample louder than a tenth of full scale lies, in ms.
double OnsetMs(const Decoded& sound) {
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        if (std::abs(sound.samples[i]) > 0.1f) return 1000.0 * (i / sound.channels) / sound.rate;
    }
    return -1;
}

TEST_F(MixExportTest, PlacesARangeToTheMillisecondWhetherItsFileSeeksOrNot) {
    // A second of silence, then a second of tone.
    Editor late;
    ASSERT_TRUE(Load(late, Tone("late.wav", 44100, 2, 2000, {{kA, kLevel, 1000, 2000}})));
    ASSERT_EQ(Export(late, 44100, 2, 128000, 500, -1, Path("late.mp3")), Result::Ok);
    // The MP3, whose positions are found by decoding from its start rather than by seeking.
    Editor compressed;
    ASSERT_TRUE(Load(compressed, Path("late.mp3")));
    struct Case {
        const Editor* source;
        int32_t start;
        int32_t offset;
        double onsetMs;
    };
    const Case cases[] = {{&late, 800, 700, 900}, {&compressed, 250, 100, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onsetMs);
        Editor mix;
        ASSERT_EQ(mix.MixAutomationItemAddFromEditor(*c.source, c.start, -1, 100, c.offset),
                  Result::Ok);
        ASSERT_EQ(Execute(mix), Result::Ok);
        ASSERT_EQ(Export(mix, 44100, 2, 128000, 0, -1, Path("placed.mp3")), Result::Ok);
        EXPECT_NEAR(OnsetMs(DecodeWithFfmpeg(Path("placed.mp3"))), c.onsetMs, 5);
    }
    EXPECT_NEAR(OnsetMs(DecodeWithFfmpeg(Path("late.mp3"))), 500, 5);
}

TEST_F(MixExportTest, ALongExportEncodedInPiecesHasNoSeam) {
    // Long enough to be encoded in several segments side by side on a machine with a few
    // processors. Each frame's worth of the decoded file must be the tone, at its level and in
    // its phase (a frame lost or doubled shifts the phase), with nothing else in it.
    constexpr int64_t kLengthMs = 200000;
    Editor tone;
    ASSERT_TRUE(Load(tone, Tone("long.wav", 44100, 2, kLengthMs, {{kA, kLevel, 0, kLengthMs}})));
    ASSERT_EQ(Export(tone, 44100, 2, 128000, 0, -1, Path("long.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("long.mp3"));
    ASSERT_NEAR(sound.DurationMs(), kLengthMs, 50);
    constexpr int64_t kWindow = 1152;
    const auto frames = static_cast<int64_t>(sound.samples.size()) / sound.channels;
    const double step = 2 * std::numbers::pi * kA / sound.rate;
    std::vector<double> levels;
    double worstPhase = 0;
    double worstRest = 0;
    for (int64_t from = 0; from + kWindow <= frames; from += kWindow) {
        // The tone that fits the window best, a sin(step i) + b cos(step i), and what is left.
        double sinSin = 0, cosCos = 0, sinCos = 0, valueSin = 0, valueCos = 0, energy = 0;
        for (int64_t i = from; i < from + kWindow; ++i) {
            const double s = std::sin(step * i);
            const double c = std::cos(step * i);
            const double value = sound.samples[i * sound.channels];
            sinSin += s * s, cosCos += c * c, sinCos += s * c;
            valueSin += value * s, valueCos += value * c, energy += value * value;
        }
        const double determinant = sinSin * cosCos - sinCos * sinCos;
        const double a = (valueSin * cosCos - valueCos * sinCos) / determinant;
        const double b = (valueCos * sinSin - valueSin * sinCos) / determinant;
        levels.push_back(std::hypot(a, b));
        worstPhase = std::max(worstPhase, std::abs(std::atan2(b, a)));
        worstRest = std::max(
            worstRest, std::sqrt(std::max(0.0, energy - a * valueSin - b * valueCos) / kWindow));
    }
    // The encoder may shade the level a little, but the same everywhere.
    std::vector<double> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_NEAR(median, kLevel, 0.1 * kLevel);
    for (size_t w = 0; w < levels.size(); ++w) {
        ASSERT_NEAR(levels[w], median, 0.005)
            << "at " << 1000.0 * w * kWindow / sound.rate << " ms";
    }
    EXPECT_LT(worstPhase, 0.01);
    EXPECT_LT(worstRest, 0.005);
}

TEST_F(MixExportTest, ClipsASumThatWouldOverflow) {
    Editor loud;
    ASSERT_EQ(loud.MixAutomationItemAddFromEditor(a_, 0, -1, 300, 0), Result::Ok);
    ASSERT_EQ(Execute(loud), Result::Ok);
    ASSERT_EQ(Export(loud, 44100, 2, 128000, 0, -1, Path("loud.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("loud.mp3"));
    float highest = 0;
    for (const float sample : sound.samples) highest = std::max(highest, std::abs(sample));
    // 1.5 times full scale held to full scale (the encoder's ripple aside).
    EXPECT_LT(highest, 1.15f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(MixExportTest, RefusesSettingsAndRangesTheEncoderCannotTake) {
    struct Case {
        int rate;
        int channels;
        int bitRate;
        int32_t start;
        int32_t end;
        int32_t result;
    };
    const Case cases[] = {
        {44000, 2, 128000, 0, -1, Result::InvalidExport},
        {44100, 3, 128000, 0, -1, Result::InvalidExport},
        {44100, 0, 128000, 0, -1, Result::InvalidExport},
        {44100, 2, 0, 0, -1, Result::InvalidExport},
        {44100, 2, 1000000, 0, -1, Result::InvalidExport},
        {44100, 2, 128000, 0, 5000, Result::OutOfRange},
        {44100, 2, 128000, 3000, 1000, Result::OutOfRange},
        {44100, 2, 128000, 1000, 1000, Result::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << " ch " << c.bitRate
                                        << " " << c.start << ".." << c.end);
        EXPECT_EQ(
            mix_.ExportToFile(c.rate, c.channels, c.bitRate, c.start, c.end, Path("refused.mp3")),
            c.result);
        EXPECT_FALSE(mix_.Busy());
    }
    EXPECT_FALSE(QFile::exists(Path("refused.mp3")));
    Editor empty;
    EXPECT_EQ(empty.ExportToFile(44100, 2, 128000, 0, -1, Path("refused.mp3")), Result::Empty);
}

TEST_F(MixExportTest, AFileThatCannotBeWrittenFailsAndLeavesNoFile) {
    // A folder under a plain file cannot be made, whoever runs the test.
    QFile plain(Path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList before = Files();
    const int32_t result = Export(mix_, 44100, 2, 128000, 0, -1, Path("plain/mix.mp3"));
    EXPECT_EQ(result, Result::CreateFailed);
    EXPECT_EQ(mix_.LastError(), result);
    EXPECT_EQ(mix_.LastErrorReason(), QStringLiteral("Not a directory"));
    EXPECT_EQ(Files(), before);
}

// The segments are written first, and fill the disk: the system's words come with the failure,
// and what the export wrote goes.
TEST_F(MixExportTest, AnExportOnAFullDiskSaysTheSystemsReasonAndLeavesNoFile) {
    const QString folder = Path("full");
    SmallDisk disk(folder, 256);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    ASSERT_TRUE(disk.Fill());
    const int32_t result = Export(mix_, 44100, 2, 128000, 0, -1, folder + "/mix.mp3");
    EXPECT_EQ(result, Result::CreateFailed);
    EXPECT_EQ(mix_.LastErrorReason(), QStringLiteral("No space left on device"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{".filler"});
}

// What an export killed with its process left beside its target goes at the next export there;
// the files of a process still running, and files of no export, stay.
TEST_F(MixExportTest, TheFilesOfAnExportWhoseProcessEndedGoAtTheNextExportBesideThem) {
    const qint64 gone = EndedProcessId();
    ASSERT_GT(gone, 0);
    const qint64 running = QCoreApplication::applicationPid();
    const QStringList left = {QStringLiteral(".mix.mp3.%1-0.part").arg(gone),
                              QStringLiteral(".mix.mp3.%1-1.0.part").arg(gone),
                              QStringLiteral(".Montage_2.mp3.%1-7.3.part").arg(gone)};
    const QStringList kept = {QStringLiteral(".other.mp3.%1-9.0.part").arg(running),
                              QStringLiteral(".a.mp3.part"),
                              QStringLiteral("x.%1-1.part").arg(gone)};
    for (const QString& name : left + kept) WriteBytes(Path(name), "segment");

    ASSERT_EQ(Export(mix_, 44100, 2, 128000, 0, -1, Path("mix.mp3")), Result::Ok);

    for (const QString& name : left) EXPECT_FALSE(QFile::exists(Path(name))) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFile::exists(Path(name))) << name.toStdString();
}

TEST_F(MixExportTest, ReplacesAnEarlierFileOnlyWhenDone) {
    QFile earlier(Path("mix.mp3"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Ten minutes of mix, so the export is still at its beginning when its first progress comes.
    Editor mix;
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(a_, 0, -1, 100, 0), Result::Ok);
    ASSERT_EQ(mix.MixAutomationItemAddFromEditor(a_, 0, -1, 100, 600000), Result::Ok);
    ASSERT_EQ(Execute(mix), Result::Ok);
    QByteArray whileRunning;
    QObject::connect(&mix, &Editor::SoundExportPerc, [&](int32_t percent) {
        if (percent == 0 || percent > 50 || !whileRunning.isEmpty()) return;
        QFile target(Path("mix.mp3"));
        if (target.open(QIODevice::ReadOnly)) whileRunning = target.readAll();
    });
    ASSERT_EQ(Export(mix, 44100, 2, 128000, 0, -1, Path("mix.mp3")), Result::Ok);
    EXPECT_EQ(whileRunning, "earlier");
    EXPECT_GT(QFile(Path("mix.mp3")).size(), 1000000);
    EXPECT_EQ(Files(), QStringList({"a.wav", "b.wav", "mix.mp3"}));
}

TEST_F(MixExportTest, TakesRangesOfAnotherMixAsItems) {
    Editor outer;
    // The mix's 1.5..3.5 s (A then A with B) at half volume, from 1 s.
    ASSERT_EQ(outer.MixAutomationItemAddFromEditor(mix_, 1500, 3500, 50, 1000), Result::Ok);
    ASSERT_EQ(Execute(outer), Result::Ok);
    EXPECT_EQ(outer.SoundDuration(), 3000);
    ASSERT_EQ(Export(outer, 44100, 2, 128000, 0, -1, Path("outer.mp3")), Result::Ok);
    const Decoded sound = DecodeWithFfmpeg(Path("outer.mp3"));
    ExpectLevels(sound, {{100, 900, kA, 0},
                         {1100, 1400, kA, kLevel / 2},
                         {1100, 1400, kB, 0},
                         {1600, 2400, kA, kLevel / 2},
                         {1600, 2400, kB, kLevel / 4}});
}

}  // namespace
}  // namespace SoundEditorTests
