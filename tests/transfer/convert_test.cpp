// The MP3 conversion of a podcast's sound with the real ffmpeg: a station sound found through its
// track record, converted at the asked rate, its effects turned into ffmpeg filters (a silence cut
// that would leave nothing is not made), and the failures (missing sound or record, missing
// converter, converter that fails, never ends or makes no sound) leaving no MP3 behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "core/now.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/sound_settings.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/path_scope.h"
#include "support/read_only_folder.h"
#include "support/setup_fixture.h"
#include "support/small_disk.h"
#include "support/stand_in.h"
#include "support/station_sound.h"
#include "support/tone_wav.h"
#include "system/ini.h"
#include "transfer/convert_arguments.h"
#include "transfer/mp3_conversion.h"

namespace {

using Lib_Convert::ConvertEffects;
using Lib_Convert::SoundMeasure;

using StationSound::kDataFolder;
using StationSound::kMusic;
const QString kPodcastFolder = QStringLiteral("C:\\Podcast");
const QString kConvertFolder = QStringLiteral("C:\\Podcast\\Convert\\");
const QString kReference = QStringLiteral("00000001");
// The sound's path in Windows form, as the log quotes it: the music folder, the record's
// reference, then .wav. Native() turns it into the path on disk before a test touches the file.
const QString kSource = kMusic + kReference + QStringLiteral(".wav");

// What an outside program printed on its standard output and error.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(program), arguments);
    // A program that did not start or did not end within 60 s gives an empty text. Probe then
    // returns 0 and PeakDb 999, so the caller's comparison fails instead of the test hanging.
    if (!process.waitForFinished(60000)) return {};
    return QString::fromUtf8(process.readAll());
}

// One value ffprobe reads of a file's sound stream or container ("stream=sample_rate").
double Probe(const QString& native, const QString& entry) {
    const QString text =
        RunTool(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                 QStringLiteral("a:0"), QStringLiteral("-show_entries"), entry,
                 QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), native});
    return text.trimmed().toDouble();
}

// The peak level of a sound file in dB.
double PeakDb(const QString& native) {
    // The sound is decoded into ffmpeg's null output, so nothing is written; volumedetect measures
    // the samples on the way and prints the peak at the end.
    const QString text =
        RunTool(QStringLiteral("ffmpeg"),
                {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-i"),
                 native, QStringLiteral("-af"), QStringLiteral("volumedetect"),
                 QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    const auto match = QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(text);
    // 999 stands for a report without a peak. It lies far outside any tolerance used on a level
    // here, such as -3 dB within 1, so a failed measure cannot pass for a good one.
    return match.hasMatch() ? match.captured(1).toDouble() : 999;
}

// Gives each test a loaded settings form and a station base holding one track record, kReference.
// The sound file itself is not written by SetUp: a test calls WriteSound when it wants one, and
// the test of a missing sound relies on its absence. Effects are set through the form's Son()
// before ConvertirSonMP3 is called.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = &setup.Load();
        // A fatal failure inside a called function returns from that function alone. The wrapper
        // carries it up to SetUp, and the test body is then not run on a base that did not open.
        ASSERT_NO_FATAL_FAILURE(StationSound::Open(*dialog, kPodcastFolder, kReference, 0));
    }
    void TearDown() override { StationSound::Close(); }

    QString Native(const QString& windowsPath) const { return setup.run.site.Native(windowsPath); }

    // The station sound: silence, then a tone from fromMs to toMs, then silence again.
    void WriteSound(int64_t durationMs, int64_t fromMs, int64_t toMs, double amplitude) {
        // The music folder may not exist yet in a new site. A second call replaces the earlier
        // sound, which the table of silence cuts relies on to change the amplitude from case to
        // case.
        ASSERT_TRUE(QDir().mkpath(Native(kMusic)));
        // A stereo tone of 440 Hz at 44100 Hz. The amplitude is a fraction of full scale: 0.25 is
        // 20 * log10(0.25), about -12 dB, and 0.001 is -60 dB. The tests choose their thresholds
        // around these levels.
        ASSERT_TRUE(
            WriteToneWav(Native(kSource), 44100, 2, durationMs, {{440, amplitude, fromMs, toMs}}));
    }

    // The silence cut on at both ends, for any level below threshold (dB) lasting 100 ms.
    void CutSilences(const QString& threshold) {
        // The cut is effect 0 of the form and the normalisation effect 1. Of the two cut texts,
        // index 0 is the threshold and index 1 the shortest silence in ms. Both are passed as
        // text, as a user types them, so a blank threshold can be tested too.
        SoundSettings& son = dialog->Son();
        son.SetCheckEffectActif(0, 1);
        son.SetCheckEffetCutDebut(1);
        son.SetCheckEffetCutFin(1);
        son.SetOptionEffetTrim(1);
        son.SetTexteEffetCutSeuil(0, threshold);
        son.SetTexteEffetCutSeuil(1, QStringLiteral("100"));
    }

    // The files the conversion left in its work folder.
    QStringList WorkFiles() const {
        // A folder that does not exist gives an empty list, so an isEmpty() check holds both when
        // the conversion cleaned up and when it stopped before making its folder.
        return QDir(Native(kConvertFolder)).entryList(QDir::Files, QDir::Name);
    }

    // Windows form: the target of a conversion begun on 2024-05-01 at hour:00:second.
    static QString TargetAt(int second, int hour = 10) {
        // The target's name comes from the program's clock, so a test can foretell it only with a
        // NowSourceScope set to the same time. TargetAt(3, 12) gives
        // Convert_2024-05-01-12-00-03.mp3: hour and second are padded with zeros to two digits.
        return kConvertFolder + QStringLiteral("Convert_2024-05-01-%1-00-%2.mp3")
                                    .arg(hour, 2, 10, QChar(u'0'))
                                    .arg(second, 2, 10, QChar(u'0'));
    }

    // Windows form: the error file of a target.
    static QString ErrorFileOf(const QString& target) {
        // Takes the name after the last backslash and drops the four characters of ".mp3":
        // Convert_2024-05-01-10-00-01.mp3 gives Convert_2024-05-01-10-00-01_Err_Convert.Log in the
        // technical log folder.
        const QString name = target.mid(target.lastIndexOf(u'\\') + 1).chopped(4);
        return Settings.TechLogFolder + name + QStringLiteral("_Err_Convert.Log");
    }

    // Holds the site on disk, the log and the message boxes that the tests read back. The form
    // behind dialog is obtained from it in SetUp and is not owned by the fixture.
    SetupRun setup;
    FrmSetup* dialog = nullptr;
};

// The asked rate is half the 44100 Hz of the source, so a converter that merely kept the source's
// rate would fail. The clock is left running, which is why the path is checked by its start and
// not in full.
TEST_F(ConvertTest, AStationSoundBecomesAnMp3AtTheAskedFrequencyAndBitRate) {
    WriteSound(2000, 0, 2000, 0.5);

    // A bit rate given in bit/s is taken in kbit/s.
    const QString target = Lib_Montage::ConvertirSonMP3(kReference, 22050, 64000);

    ASSERT_TRUE(target.startsWith(kConvertFolder + QStringLiteral("Convert_")))
        << target.toStdString();
    ASSERT_TRUE(QFile::exists(Native(target)));
    EXPECT_EQ(Probe(Native(target), QStringLiteral("stream=sample_rate")), 22050);
    // ffprobe gives the bit rate in bit/s, so the 64 kbit/s handed to the encoder read back as
    // 64000.
    EXPECT_EQ(Probe(Native(target), QStringLiteral("stream=bit_rate")), 64000);
    EXPECT_EQ(Probe(Native(target), QStringLiteral("stream=channels")), 2);
    // The copy is gone, and so is the converter's error file, which stayed empty.
    EXPECT_EQ(WorkFiles(), QStringList{target.mid(kConvertFolder.size())});
    EXPECT_FALSE(QFile::exists(Native(ErrorFileOf(target))));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Convert: V13V14: End")).size(), 1);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")), QStringList());
}

// Two different misses: a record whose file is absent is an error in the log, while a reference
// without a record gives the same empty path silently.
TEST_F(ConvertTest, ASoundThatCannotBeFoundGivesNoPath) {
    // No file for the record.
    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert: Source file not found: ") + kSource)
                  .size(),
              1);
    // No record for the reference: nothing to say.
    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(QStringLiteral("00000002"), 44100, 128), QString());
    // The log keeps the line of the first call, so a count still at 1 shows that the second call
    // added none.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).size(), 1);
    EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(ConvertTest, OnlySpacesAroundTheReferenceAreLeftOutOfTheSoundsName) {
    // The file is written under the name without the tab. Were the tab trimmed, the conversion
    // would find this sound and return a path, and the test would fail.
    WriteSound(500, 0, 500, 0.5);
    // A tab is no blank: the sound's name keeps it, and no such file is there.
    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference + u'\t', 44100, 128), QString());
    // The message itself shows that the lookup got past the record, since a reference without one
    // logs nothing. The log writes the tab as a backslash and a t, hence the doubled backslash
    // here.
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("Err: Convert: Source file not found: ") + kMusic +
                                kReference + QStringLiteral("\\t.wav"))
                  .size(),
              1);
    EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(ConvertTest, WithoutConverterTheUserIsToldAndNoMp3IsMade) {
    WriteSound(500, 0, 500, 0.5);
    const QString empty = setup.run.site.Root() + QStringLiteral("/nobin");
    ASSERT_TRUE(QDir().mkpath(empty));
    // The PATH must lead to this empty folder alone, or the real ffmpeg of the machine would be
    // found and the sound converted.
    PathScope path(empty, true);

    NowSourceScope clock([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)); });

    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

    ASSERT_EQ(setup.boxes.size(), 1);
    EXPECT_TRUE(setup.boxes[0].text.contains(QStringLiteral("n'est pas installé sur ce poste")));
    EXPECT_TRUE(WorkFiles().isEmpty());
    // Comparing all the error lines with those that name the target shows that there is no other
    // error. Two empty lists would be equal too, so the count of 1 that follows is needed.
    EXPECT_EQ(
        setup.LogLinesWith(QStringLiteral("Err: Convert")),
        setup.LogLinesWith(QStringLiteral("Err: Convert: Target file not found: ") + TargetAt(0)));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).size(), 1);
}

TEST_F(ConvertTest, AFailedRecordReadIsReportedOnceAndGivesNoPath) {
    WriteSound(500, 0, 500, 0.5);
    // The handle singles out the station's track file, so the failure can be aimed at it. It is
    // declared before the hook that refers to it and therefore outlives it.
    const QByteArray tracks =
        FailingCalls::HandleOf(Program.CurrentStation, DbFile::RecorderTracks, Program.CurrentBase);
    // Turns a GetEqual on the track file into an input/output error and answers 0 for the other
    // calls, so the rest of the base keeps working. The sound is on disk, which leaves the failed
    // read as the one reason for the empty path.
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        const bool read = call.op == RecordManager::Op::GetEqual && FailingCalls::On(call, tracks);
        return read ? RecordManager::Status::IoError : 0;
    });

    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

    EXPECT_EQ(setup.boxes.size(), 1);
    EXPECT_TRUE(WorkFiles().isEmpty());
}

TEST_F(ConvertTest, AConverterThatFailsOrMakesNoSoundLeavesNoMp3AndSaysWhyOnce) {
    WriteSound(2000, 0, 2000, 0.5);
    // What ffmpeg wrote when a cut removed the whole sound: a valid container and no sound.
    const QString emptyMp3 = setup.run.site.Root() + QStringLiteral("/empty.mp3");
    // Made with the real ffmpeg, so it has to come before the PathScope below. A trim that starts
    // at 2 s and ends at 0 s lets no sample through, yet ffmpeg still writes its output file.
    RunTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-i", Native(kSource),
                                       "-af", "asetpts=N/SR/TB,atrim=start=2.000000:end=0.000000",
                                       "-c:a", "libmp3lame", "-f", "mp3", emptyMp3});
    ASSERT_TRUE(QFile::exists(emptyMp3));
    // A WAV of zero length is recognised as a sound file but gives no sample, whereas the empty
    // MP3 is not recognised at all. The two cases therefore expect different reasons in the log.
    const QString noSample = setup.run.site.Root() + QStringLiteral("/nosample.wav");
    ASSERT_TRUE(WriteToneWav(noSample, 44100, 2, 0, {}));

    // Converters that end on their own after writing their output, or not.
    struct Case {
        const char* name;
        QString end;  // the script's end, with the native target in $out
        QString line;
    };
    // The first three cases do not end well and are named by exit code or time limit, with the
    // system's reason when the converter gave one for its target. The last four exit with 0, so
    // the fault must be found in the file itself. Most leave something at the target, which the
    // conversion has to remove. The hanging one uses exec so that the sleep takes the shell's
    // place: stopping the converter then stops the sleep, with no child left behind.
    const Case cases[] = {
        {"fails", "printf partial > \"$out\"; exit 1",
         QStringLiteral("Err: Convert: Converter failed (exit code 1): ")},
        {"fails on a full disk",
         "printf partial > \"$out\"; echo \"Error writing trailer of $last: No space left on "
         "device\" >&2; exit 1",
         QStringLiteral("Err: Convert: Converter failed (exit code 1: No space left on device): ")},
        {"hangs", "printf partial > \"$out\"; exec /bin/sleep 60",
         QStringLiteral("Err: Convert: Converter stopped, no end within 300 ms: ")},
        {"writes a few bytes", "printf partial > \"$out\"",
         QStringLiteral("Err: Convert: Target file holds no sound (not a sound file): ")},
        {"writes an MP3 of no sound", "cp '" + emptyMp3 + "' \"$out\"",
         QStringLiteral("Err: Convert: Target file holds no sound (not a sound file): ")},
        {"writes a sound file without samples", "cp '" + noSample + "' \"$out\"",
         QStringLiteral("Err: Convert: Target file holds no sound (no sample decoded): ")},
        {"writes nothing", "exit 0", QStringLiteral("Err: Convert: Target file not found: ")},
    };
    const QString bin = setup.run.site.Root() + QStringLiteral("/bin");
    const QString program = bin + QStringLiteral("/ffmpeg");
    PathScope path(bin, false);
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the converter that hangs meets the short limit; the others end on their own, which
        // on a loaded machine can take a shell several hundred milliseconds.
        const bool hangs = c.line.contains(QStringLiteral("no end within"));
        ConvertWaitLimitScope convertWait(hangs ? 300 : 120000);
        // Each conversion under a name of its own.
        const QString target = TargetAt(++second);
        // The time is copied into the function, so each reading during one conversion gives the
        // same second. The third case, for example, runs at 10:00:03 and its target ends in
        // 10-00-03.mp3.
        NowSourceScope clock(
            [at = QDateTime(QDate(2024, 5, 1), QTime(10, 0, second))] { return at; });
        ASSERT_TRUE(WriteStandIn(program, ConverterStandIn(c.end.toUtf8() + '\n')));
        // The log grows over the whole loop, so the count is taken before each conversion and
        // compared afterwards: one more line means the failure was reported once. The line sought
        // next ends with the case's own target and cannot come from an earlier case.
        const qsizetype errors = setup.LogLinesWith(QStringLiteral("Err: Convert")).size();

        EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

        EXPECT_TRUE(WorkFiles().isEmpty()) << WorkFiles().join(u' ').toStdString();
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).size(), errors + 1);
        EXPECT_EQ(setup.LogLinesWith(c.line + target).size(), 1);
    }
}

// The measuring pass fails, and its report cannot go where the conversion's errors go: the log
// says why, with the converter's own last words, so that the failure keeps its reason.
TEST_F(ConvertTest, AReportThatCannotBeWrittenIsSaidWithTheConvertersWords) {
    WriteSound(2000, 0, 2000, 0.5);
    // Without an effect that needs a measure there is no first pass to fail. The cut asks for one,
    // so this call of the converter is the measuring pass.
    CutSilences(QStringLiteral("-40"));
    const QString bin = setup.run.site.Root() + QStringLiteral("/bin");
    PathScope path(bin, false);
    ASSERT_TRUE(WriteStandIn(bin + QStringLiteral("/ffmpeg"),
                             ConverterStandIn("echo 'Error opening filters!' >&2; exit 1\n")));
    const QString logFolder = Native(Settings.TechLogFolder);
    // The folder is created first, while that is still possible, and then made read-only. If the
    // protection does not hold, the report could be written after all and the case would prove
    // nothing, so it is skipped.
    ASSERT_TRUE(QDir().mkpath(logFolder));
    const ReadOnlyFolder readOnly(logFolder);
    if (!readOnly.Active()) GTEST_SKIP() << "the folder could not be made read-only here";
    NowSourceScope clock([] { return QDateTime(QDate(2024, 5, 1), QTime(15, 0, 0)); });

    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

    const QStringList lines =
        setup.LogLinesWith(QStringLiteral("Err: Convert: The converter's report could not be "
                                          "written: "));
    // Fatal on purpose: front() below must not be called on an empty list. The other error lines
    // are printed to show what was logged instead.
    ASSERT_EQ(lines.size(), 1)
        << setup.LogLinesWith(QStringLiteral("Err:")).join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral(": Error opening filters!")))
        << lines.front().toStdString();
}

TEST_F(ConvertTest, AConverterThatEndsWellWithoutAWholeMp3LeavesNoMp3AndSaysWhy) {
    WriteSound(2000, 0, 2000, 0.5);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty());
    // Stand-ins that run the real converter, then leave its MP3 cut short or keep its report.
    const QString convert = QStringLiteral("'%1' \"$@\"").arg(ffmpeg);
    // Keeps the first half of the MP3. The half goes to a second file and is then moved over the
    // first, because a redirection onto the file being read would empty it before head could read
    // it. At 128 kbit/s, 2 s are about 32000 bytes, so about 1 s is left to decode.
    const QString cut = QStringLiteral(
        "; head -c $(($(wc -c < \"$out\") / 2)) \"$out\" > \"$out.cut\"; "
        "mv \"$out.cut\" \"$out\"");
    struct Case {
        const char* name;
        QString end;  // the script's end, with the native target in $out
        QString reason;
    };
    // The first two cases compare the length decoded with the length the converter reported; the
    // reported one is a little over 2 s, hence 2.0 and one more digit. In the third the MP3 is
    // whole, but its progress report on standard output is thrown away. With no length to compare
    // against, the conversion refuses the file instead of trusting the exit code.
    const Case cases[] = {
        {"cut, and the disk said full",
         convert + cut +
             QStringLiteral("; echo \"Error writing trailer of $last: No space left "
                            "on device\" >&2"),
         QStringLiteral("\\d\\.\\d\\d s of 2\\.0\\d s decoded: No space left on device")},
        {"cut without a word", convert + cut,
         QStringLiteral("\\d\\.\\d\\d s of 2\\.0\\d s decoded")},
        {"whole, without its report", convert + QStringLiteral(" > /dev/null"),
         QStringLiteral("the converter reported no length")},
    };
    const QString bin = setup.run.site.Root() + QStringLiteral("/bin");
    const QString program = bin + QStringLiteral("/ffmpeg");
    PathScope path(bin, false);
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = TargetAt(++second, 12);
        NowSourceScope clock(
            [at = QDateTime(QDate(2024, 5, 1), QTime(12, 0, second))] { return at; });
        // The closing exit 0 hides the result of the commands before it, so the program sees a
        // converter that ended well and has to judge by the file.
        ASSERT_TRUE(WriteStandIn(program, ConverterStandIn(c.end.toUtf8() + "\nexit 0\n")));
        const qsizetype errors = setup.LogLinesWith(QStringLiteral("Err: Convert")).size();

        EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

        EXPECT_TRUE(WorkFiles().isEmpty()) << WorkFiles().join(u' ').toStdString();
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).size(), errors + 1);
        // The fixed parts are escaped because they hold parentheses, dots and backslashes; the
        // reason alone is a pattern. Since the bracket and the target must follow it up to the end
        // of the line, the case without a word also proves that no disk message was added.
        const QRegularExpression line(
            QRegularExpression::escape(QStringLiteral("Err: Convert: Target file not whole (")) +
            c.reason + QRegularExpression::escape(QStringLiteral("): ") + target) + u'$');
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).filter(line).size(), 1)
            << setup.LogLinesWith(QStringLiteral("Err: Convert")).join(u'\n').toStdString();
    }
    // One line on the free space for each of the three refusals above.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Free space for ") + kConvertFolder + u':').size(),
              3);
}

TEST_F(ConvertTest, AFullWorkFolderLeavesNoMp3AndSaysTheSystemsReason) {
    // At the 128 kbit/s asked below, 4 s make about 64000 bytes, well over the 40 KiB left beside
    // the copy. The source lies in the music folder, outside the small disk.
    WriteSound(4000, 0, 4000, 0.5);
    // Room for the copy of the sound and 40 KiB more: the MP3 of 4 s, about 64 KiB, is cut while
    // the converter still ends well, having failed only to write its last part.
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    // Rounds the copy up to whole memory pages, then to whole KiB. With pages of 4096 bytes, a
    // sound of 10000 bytes counts as 12288, which is 12 KiB, and the disk gets 52. Counting the
    // bare size would eat into the room meant for the MP3.
    const qint64 copy = (QFileInfo(Native(kSource)).size() + page - 1) / page * page;
    const SmallDisk full(Native(kConvertFolder), int((copy + 1023) / 1024) + 40);
    if (!full.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    NowSourceScope clock([] { return QDateTime(QDate(2024, 5, 1), QTime(13, 0, 0)); });

    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), QString());

    EXPECT_TRUE(WorkFiles().isEmpty()) << WorkFiles().join(u' ').toStdString();
    const QRegularExpression line(
        QRegularExpression::escape(QStringLiteral("Err: Convert: Target file not whole (")) +
        QStringLiteral("\\d\\.\\d\\d s of 4\\.0\\d s decoded: ") +
        QRegularExpression::escape(QStringLiteral("No space left on device): ") + TargetAt(0, 13)) +
        u'$');
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).filter(line).size(), 1)
        << setup.LogLinesWith(QStringLiteral("Err: Convert")).join(u'\n').toStdString();
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")).size(), 1);
    // The free space still reads zero because it was read while the cut MP3 was there. Read after
    // the removal, it would have shown the room given back.
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("Free space for ") + kConvertFolder +
                                QStringLiteral(": 0.00 Octets"))
                  .size(),
              1);
}

// A file system's reserve for root reads as no free space to the user, while the program, run as
// root, still writes its whole MP3 there: the decode decides, and the MP3 is kept.
TEST_F(ConvertTest, AWholeMp3IsKeptWhereTheFreeSpaceReadsNothing) {
    WriteSound(2000, 0, 2000, 0.5);
    // Replaces the reading of the free space for any path with a known zero. An empty optional
    // would be a different answer: no value at all.
    FreeSpaceReaderScope noRoom([](const QString&) { return std::optional<double>(0); });
    NowSourceScope clock([] { return QDateTime(QDate(2024, 5, 1), QTime(14, 0, 0)); });

    const QString target = TargetAt(0, 14);
    EXPECT_EQ(Lib_Montage::ConvertirSonMP3(kReference, 44100, 128), target);

    EXPECT_EQ(WorkFiles(), QStringList{QStringLiteral("Convert_2024-05-01-14-00-00.mp3")});
    // The encoder pads the sound by a few hundredths of a second, so the length is compared with a
    // tolerance.
    EXPECT_NEAR(Probe(Native(target), QStringLiteral("format=duration")), 2.0, 0.1);
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Err: Convert")).isEmpty())
        << setup.LogLinesWith(QStringLiteral("Err: Convert")).join(u'\n').toStdString();
}

TEST_F(ConvertTest, SilencesAtTheEndsAreCutAndThePeakIsBroughtToTheDesiredLevel) {
    // 1 s of silence, 2 s of tone at -12 dB, 1.5 s of silence.
    WriteSound(4500, 1000, 3000, 0.25);
    CutSilences(QStringLiteral("-50"));
    SoundSettings& son = dialog->Son();
    // Switches on the normalisation, kind 0, which goes by the peak. From about -12 dB to the
    // desired -3 dB takes a gain of about 9 dB, under the maximum of 20, so the cap plays no part.
    son.SetCheckEffectActif(1, 1);
    son.SetOptionEffetNormalise(0);
    son.SetSliderEffetNormalisation(0, -3);
    son.SetTexteEffetNormalisationMax(QStringLiteral("20"));

    const QString target = Lib_Montage::ConvertirSonMP3(kReference, 44100, 128);

    ASSERT_TRUE(QFile::exists(Native(target)));
    const double duration = Probe(Native(target), QStringLiteral("format=duration"));
    // The tone lasts from 1 s to 3 s, so 2 s should remain. The bounds leave room for the
    // encoder's padding, while a cut missed at either end would leave at least 3 s.
    EXPECT_GT(duration, 1.9);
    EXPECT_LT(duration, 2.2);
    EXPECT_NEAR(PeakDb(Native(target)), -3, 1);
    // The log quotes the filters handed to the converter, which shows that the shorter length
    // comes from the cut filter.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Convert: -af asetpts=N/SR/TB,atrim=")).size(), 1);
}

TEST_F(ConvertTest, ACutThatWouldLeaveNoSoundCutsNothingAndSaysSo) {
    // 1 s of silence, 2 s of tone, 1.5 s of silence; the sound is cut at a threshold in dB.
    struct Case {
        const char* name;
        const char* threshold;
        double amplitude;
        double fromS, toS;  // the length of the MP3
        bool skipped;
    };
    // The tone of 0.25 is at about -12 dB: above -50, so the 2 s of tone are kept. Under a blank
    // threshold or one of 0 dB the whole sound counts as silence, and so does the tone of 0.001,
    // at -60 dB, under -50. Those three keep the full 4.5 s.
    const Case cases[] = {
        {"a threshold below the tone", "-50", 0.25, 1.9, 2.2, false},
        {"a blank threshold", "", 0.25, 4.4, 4.7, true},
        {"a threshold at full scale", "0", 0.25, 4.4, 4.7, true},
        {"a tone below the threshold", "-50", 0.001, 4.4, 4.7, true},
    };
    int second = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSound(4500, 1000, 3000, c.amplitude);
        CutSilences(QString::fromUtf8(c.threshold));
        NowSourceScope clock(
            [at = QDateTime(QDate(2024, 5, 1), QTime(11, 0, ++second))] { return at; });

        const QString target = Lib_Montage::ConvertirSonMP3(kReference, 44100, 128);

        ASSERT_EQ(target, TargetAt(second, 11));
        ASSERT_TRUE(QFile::exists(Native(target)));
        const double duration = Probe(Native(target), QStringLiteral("format=duration"));
        EXPECT_GT(duration, c.fromS);
        EXPECT_LT(duration, c.toS);
        // The warning is counted with the case's target in it, since warnings of earlier cases
        // stay in the log. The first case expects none.
        EXPECT_EQ(setup
                      .LogLinesWith(QStringLiteral("Warning: Convert: Silence cut skipped, it "
                                                   "would remove the whole sound: ") +
                                    target)
                      .size(),
                  c.skipped ? 1 : 0);
        // A cut that is skipped is a warning and not an error: the MP3 is made and its path
        // returned.
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: Convert")), QStringList());
    }
}

// Checks the filter text by itself, without ffmpeg, form or base, from measures written by hand.
// The strings are compared whole, so the order of the filters and the number of decimals are part
// of what is checked.
TEST(ConvertArguments, EffectsBecomeTheFiltersOfTheConversion) {
    SoundMeasure measured;
    measured.durationS = 4.5;
    measured.leadingSilenceEnd = 1.00002;
    measured.trailingSilenceStart = 3;
    measured.maxDb = -21.1;
    measured.meanDb = -27.6;

    ConvertEffects cut;
    cut.cut = true;
    // The start and end boxes are on by default, so each variant clears one and keeps the other. A
    // cleared box leaves its bound out of atrim.
    ConvertEffects startKept = cut;
    startKept.cutStart = false;
    ConvertEffects endKept = cut;
    endKept.cutEnd = false;
    ConvertEffects peak;
    peak.normalise = true;
    peak.kind = 0;
    peak.desiredDb = -1;
    ConvertEffects peakUncapped = peak;
    // The maximum is text as typed; the leading space must not stop it from being read as 30. The
    // variant left at its default is capped at 8 dB, and a blank text counts as 0.
    peakUncapped.maxAmpDb = QStringLiteral(" 30");
    ConvertEffects peakBlankMax = peak;
    peakBlankMax.maxAmpDb = QString();
    ConvertEffects average = peak;
    average.kind = 1;
    average.desiredDb = -20;
    ConvertEffects adaptive = peak;
    adaptive.kind = 2;
    ConvertEffects fixed = peak;
    fixed.kind = 3;
    fixed.fixedDb = -4;
    ConvertEffects noKind = peak;
    noKind.kind = -1;
    ConvertEffects both = peakUncapped;
    both.cut = true;

    SoundMeasure louder = measured;
    louder.maxDb = 0.5;
    // One silence from end to end: a blank threshold, or a sound all below it.
    SoundMeasure allSilence = measured;
    allSilence.leadingSilenceEnd = 4.5;
    allSilence.trailingSilenceStart = 0;
    SoundMeasure noSilence = measured;
    noSilence.leadingSilenceEnd.reset();
    noSilence.trailingSilenceStart.reset();

    struct Case {
        const char* name;
        ConvertEffects effects;
        SoundMeasure measure;
        const char* filters;
    };
    // Gain is the desired level less the measured one: -1 - (-21.1) is 20.10 dB, held to 8.00 by
    // the default maximum. By the mean it is -20 - (-27.6), or 7.60. The maximum limits a rise and
    // not a reduction: a peak at 0.5 dB gives -1.50 even so. The adaptive filter takes ratios
    // instead of dB: 10^(-1/20) is 0.8913 for the level and 10^(8/20) is 2.5119 for the maximum.
    const Case cases[] = {
        {"no effect", ConvertEffects{}, measured, ""},
        {"both ends cut", cut, measured, "asetpts=N/SR/TB,atrim=start=1.000020:end=3.000000"},
        {"start box unticked", startKept, measured, "asetpts=N/SR/TB,atrim=end=3.000000"},
        {"end box unticked", endKept, measured, "asetpts=N/SR/TB,atrim=start=1.000020"},
        {"no silence at the ends", cut, noSilence, ""},
        {"all silence, both ends", cut, allSilence, ""},
        {"all silence, start only", endKept, allSilence, ""},
        {"all silence, end only", startKept, allSilence, ""},
        {"all silence, the peak still brought up", both, allSilence, "volume=20.10dB"},
        {"peak capped at the maximum", peak, measured, "volume=8.00dB"},
        {"peak within the maximum", peakUncapped, measured, "volume=20.10dB"},
        {"peak above the desired level", peakUncapped, louder, "volume=-1.50dB"},
        {"blank maximum allows no gain", peakBlankMax, measured, "volume=0.00dB"},
        {"average", average, measured, "volume=7.60dB"},
        {"adaptive", adaptive, measured, "dynaudnorm=f=500:g=13:p=0.8913:m=2.5119"},
        {"fixed, whatever the maximum", fixed, measured, "volume=-4.00dB"},
        {"no kind selected", noKind, measured, ""},
        {"cut, then peak", both, measured,
         "asetpts=N/SR/TB,atrim=start=1.000020:end=3.000000,volume=20.10dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lib_Convert::AudioFilters(c.effects, c.measure), QString::fromUtf8(c.filters));
    }
}

TEST(ConvertArguments, TheFirstPassMeasuresOnlyWhatTheEffectsNeed) {
    ConvertEffects cut;
    cut.cut = true;
    cut.thresholdDb = QStringLiteral("-45");
    cut.triggerMs = QStringLiteral("250");
    // The typed threshold of -45 is still there, but digital silence takes its place with -120 dB.
    // The trigger of 250 ms stays in force and becomes 0.250 s.
    ConvertEffects digital = cut;
    digital.digitalSilence = true;
    ConvertEffects peak;
    peak.normalise = true;
    peak.kind = 0;
    ConvertEffects adaptive = peak;
    adaptive.kind = 2;
    ConvertEffects fixed = peak;
    fixed.kind = 3;

    struct Case {
        const char* name;
        ConvertEffects effects;
        const char* chain;  // empty: no first pass
    };
    const Case cases[] = {
        {"threshold as typed", cut, "asetpts=N/SR/TB,silencedetect=n=-45.00dB:d=0.250"},
        {"digital silence", digital, "asetpts=N/SR/TB,silencedetect=n=-120.00dB:d=0.250"},
        {"peak level", peak, "asetpts=N/SR/TB,volumedetect"},
        {"adaptive needs nothing", adaptive, ""},
        {"fixed needs nothing", fixed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chain = QString::fromUtf8(c.chain);
        // NeedsMeasure must agree with the table: an empty chain means the conversion can start at
        // once, because its filters depend on no measured level.
        EXPECT_EQ(Lib_Convert::NeedsMeasure(c.effects), !chain.isEmpty());
        if (chain.isEmpty()) continue;
        const QStringList arguments =
            Lib_Convert::MeasureArguments(c.effects, QStringLiteral("/s/a.mp2"));
        // Compared from the input onwards, which leaves the general options before it free to
        // change. The file: prefix makes ffmpeg take the path as a file even if it holds a colon.
        EXPECT_EQ(arguments.mid(arguments.indexOf(QStringLiteral("-i"))),
                  (QStringList{QStringLiteral("-i"), QStringLiteral("file:/s/a.mp2"),
                               QStringLiteral("-vn"), QStringLiteral("-af"), chain,
                               QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")}));
    }
}

TEST(ConvertArguments, TheMeasureReadsTheSilencesAtTheEndsAndTheLevels) {
    // Times are in microseconds and the last one counts: 4500000 gives a duration of 4.5 s.
    const QString progress =
        QStringLiteral("out_time_us=23220\nout_time_us=4500000\nprogress=end\n");
    // The first silence starts at 0, so its end gives the start of the sound. The last ends at
    // 4.5, the full duration, so its start, 3, gives the end. The one from 2 to 2.5 touches
    // neither and must not replace them.
    const QString report = QStringLiteral(
        "[silencedetect @ 0x1] silence_start: 0\n"
        "[silencedetect @ 0x1] silence_end: 1.00002 | silence_duration: 1.00002\n"
        "[silencedetect @ 0x1] silence_start: 2\n"
        "[silencedetect @ 0x1] silence_end: 2.5 | silence_duration: 0.5\n"
        "[silencedetect @ 0x1] silence_start: 3\n"
        "[silencedetect @ 0x1] silence_end: 4.5 | silence_duration: 1.5\n"
        "[Parsed_volumedetect_1 @ 0x2] mean_volume: -27.6 dB\n"
        "[Parsed_volumedetect_1 @ 0x2] max_volume: -21.1 dB\n");
    const SoundMeasure measure = Lib_Convert::ParseMeasure(progress, report);
    EXPECT_DOUBLE_EQ(measure.durationS, 4.5);
    EXPECT_EQ(measure.leadingSilenceEnd, 1.00002);
    EXPECT_EQ(measure.trailingSilenceStart, 3);
    EXPECT_EQ(measure.maxDb, -21.1);
    EXPECT_EQ(measure.meanDb, -27.6);

    // A silence inside the sound only touches neither end.
    const SoundMeasure inside = Lib_Convert::ParseMeasure(
        progress, QStringLiteral("silence_start: 2\nsilence_end: 2.5 | silence_duration: 0.5\n"));
    EXPECT_FALSE(inside.leadingSilenceEnd);
    EXPECT_FALSE(inside.trailingSilenceStart);
}

TEST(ConvertArguments, TheConversionEncodesAtTheAskedRateAndTwoChannels) {
    const QStringList encoding =
        Lib_Convert::EncodingArguments(QStringLiteral("volume=1.00dB"), 22050, 0);
    // No bit rate asked: the highest usual one. The encoder's clock counts from the first sample
    // it is given, with or without effects.
    EXPECT_EQ(encoding,
              (QStringList{"-af", "volume=1.00dB,asetpts=N/SR/TB", "-vn", "-ac", "2", "-ar",
                           "22050", "-c:a", "libmp3lame", "-b:a", "256k", "-f", "mp3"}));
    // With no effect the clock filter stands alone, with no comma in front of it, which ffmpeg
    // would not accept as a filter chain.
    EXPECT_EQ(Lib_Convert::EncodingArguments(QString(), 44100, 128).mid(0, 2),
              (QStringList{"-af", "asetpts=N/SR/TB"}));
    const QStringList all = Lib_Convert::ConvertArguments(encoding, "/in.mp2", "/out.mp3");
    EXPECT_EQ(all.mid(all.indexOf("-i"), 2), (QStringList{"-i", "file:/in.mp2"}));
    // The target has to come last, since ffmpeg applies the options before a file name to that
    // file.
    EXPECT_EQ(all.last(), "file:/out.mp3");
}

TEST(ConvertArguments, TheConversionsReportsSayWhatItWroteAndWhyItFailed) {
    // The N/A in the middle is not a number and must not spoil the reading: the length comes from
    // the last time given, 4023923 microseconds.
    const QString progress = QStringLiteral(
        "out_time_us=1000000\nprogress=continue\nout_time_us=N/A\nout_time_us=4023923\n"
        "progress=end\n");
    EXPECT_EQ(Lib_Convert::EncodedLengthS(progress), 4.023923);
    // A report cut before its end tells nothing.
    EXPECT_EQ(Lib_Convert::EncodedLengthS(progress.left(progress.indexOf("progress=end"))),
              std::nullopt);

    const QString errors = QStringLiteral(
        "[mp3float @ 0x1] Header missing\n"
        "file:/w/in.mp2: Invalid data found when processing input\n"
        "Error writing trailer of file:/w/out.mp3: No space left on device\n"
        "Error closing file file:/w/out.mp3: Input/output error\n");
    // The first two lines concern the input and are passed over. Two lines name the target, and
    // the first wins: the full disk is the cause, and the failed close comes after it.
    EXPECT_EQ(Lib_Convert::TargetFailure(errors, "/w/out.mp3"), "No space left on device");
    // /w/out is the beginning of /w/out.mp3 but a different file, so the name must match whole.
    EXPECT_EQ(Lib_Convert::TargetFailure(errors, "/w/out"), QString());
    // What is left is the text before the first "Error", the two lines on the input. They give no
    // reason for the target.
    EXPECT_EQ(Lib_Convert::TargetFailure(errors.left(errors.indexOf("Error")), "/w/out.mp3"),
              QString());
}

}  // namespace
