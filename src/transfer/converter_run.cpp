// The conversion by the outside converter of mp3_conversion.h: the converter looked for again at
// each conversion, a first pass when the effects need the sound measured, then the conversion,
// each run with the event loop going and stopped at the wait limit. A run that does not end well,
// or whose file is not whole, leaves no target: a partly written or empty MP3 would otherwise go
// out as a podcast. Each failure logs one line that says why, then the free space of the work
// folder's own file system. Here: ConvertSonMP3, ConvertSonV1314MP3 and SetConvertWaitLimit;
// ConvertirSonMP3 is convert_sound.cpp's.
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/audio/file_duration.h"
#include "platform/paths/path_mapper.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/converter_lookup.h"
#include "system/files.h"
#include "system/ticks.h"
#include "system/whole_file.h"
#include "transfer/convert_arguments.h"
#include "transfer/mp3_conversion.h"

namespace Lib_Convert {

namespace {

const QString kConvertLabel = QStringLiteral("Lib_Convert:ConvertSonMP3");
const QString kDriverLabel = QStringLiteral("Lib_Convert:ConvertSonV1314MP3");

constexpr int32_t kDefaultWaitLimitMs = 900000;
// A test hook (SetConvertWaitLimit), reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int32_t waitLimitMs = kDefaultWaitLimitMs;
const FreshRun::Registration kFreshRun([] { waitLimitMs = kDefaultWaitLimitMs; });
// How long a stopped converter gets to go away.
constexpr int kKillWaitMs = 5000;

// The encoder's report is the end of the last frame it handed to the file, the padding of that
// frame included: up to one frame past the sound (72 ms at the lowest MP3 rate), which the decoder
// drops. A file that decodes to less than the report by more than this lost frames on the way to
// the disk. The report counts the samples the encoder was given, after the filters, so a silence
// cut that shortens the sound shortens the report as much.
constexpr int64_t kLostFramesMs = 100;

struct RunOutcome {
    bool started = false;
    bool finished = false;  // ended by itself within the limit
    int exitCode = -1;
    QString progress;  // standard output
    QString report;    // standard error, when not sent to a file
};

// Runs the converter until it ends or deadline (tick) passes; a converter still running then is
// stopped. errorFile (native): where its standard error goes; empty keeps it in the outcome.
RunOutcome Run(const QString& program, const QStringList& arguments, int64_t deadline,
               const QString& errorFile) {
    RunOutcome outcome;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!errorFile.isEmpty()) process.setStandardErrorFile(errorFile);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        Lib_Public::ReportError(
            kDriverLabel, ErrNo::FileNotFound,
            QStringLiteral("The converter did not start: ") + process.errorString());
        return outcome;
    }
    outcome.started = true;
    const int64_t left = std::max<int64_t>(0, deadline - GetTickCountMs());
    outcome.finished = Lib_Systeme::PumpUntil(
        [&process] { return process.state() == QProcess::NotRunning; }, left);
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        return outcome;
    }
    outcome.exitCode =
        process.exitStatus() == QProcess::NormalExit ? process.exitCode() : outcome.exitCode;
    outcome.progress = QString::fromUtf8(process.readAllStandardOutput());
    if (errorFile.isEmpty()) outcome.report = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// A report that cannot be written is said in the log, with why and the report's last line, which
// holds the converter's own reason: the failure it tells must not lose it.
void WriteReport(const QString& nativeFile, const QString& report) {
    QString error;
    if (Lib_Systeme::SaveWholeFile(nativeFile, report.toUtf8(), &error)) return;
    Lib_Public::TraceLog(QStringLiteral("Err: Convert: The converter's report could not be "
                                        "written: ") +
                         nativeFile + QStringLiteral(": ") + error + QStringLiteral(": ") +
                         report.trimmed().section(QLatin1Char('\n'), -1));
}

QString ReadReport(const QString& nativeFile) {
    QFile file(nativeFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The target, its native path, where the converter's errors go and the folder it is made in.
struct TargetFiles {
    QString target;
    QString native;
    QString nativeErrorFile;
    QString folder;
};

// Why the target may have been left short, in the system's own words: the reason the converter
// gave for a failure on it, or a file system left with no room at all.
QString SystemReason(const TargetFiles& files) {
    const QString given = TargetFailure(ReadReport(files.nativeErrorFile), files.native);
    if (!given.isEmpty()) return given;
    if (Lib_Systeme::FreeSpaceOfFolder(files.folder).value_or(1) == 0) {
        return Lib_Systeme::SystemErrorText(ENOSPC);
    }
    return {};
}

// A conversion that made nothing to publish: the line that says why, the free space where the
// target was being made, and no target left behind.
void Fail(const TargetFiles& files, const QString& line) {
    Lib_Public::TraceLog(line + files.target);
    Lib_Public::TraceLog(
        QStringLiteral("Free space for ") + files.folder + QStringLiteral(": ") +
        Lib_Systeme::LibSize(Lib_Systeme::FreeSpaceOfFolder(files.folder).value_or(0)));
    QFile::remove(files.native);
}

// A run that did not end well (a converter that did not start is already reported).
void Discard(const RunOutcome& outcome, const TargetFiles& files) {
    if (outcome.started && !outcome.finished) {
        // The wait ends early when the program closes.
        Fail(files,
             Program.ProgramClosing
                 ? QStringLiteral("Err: Convert: Converter stopped, the program is closing: ")
                 : QStringLiteral("Err: Convert: Converter stopped, no end within %1 ms: ")
                       .arg(waitLimitMs));
    } else if (outcome.started) {
        const QString reason = SystemReason(files);
        Fail(files, QStringLiteral("Err: Convert: Converter failed (exit code %1%2): ")
                        .arg(outcome.exitCode)
                        .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    } else {
        QFile::remove(files.native);
    }
}

// A converter that ended well may still have made nothing whole to publish: no file, a file that
// decodes to no sound (ffmpeg given nothing to encode writes a valid, empty MP3), or a file cut
// short on its way to the disk, which a full disk does while the converter still ends well. Only
// the whole decode tells the last apart: a cut MP3 may keep a header announcing its whole length.
// What the converter or the disk said explains a short file; it never makes a whole one short.
bool IsWhole(const RunOutcome& run, const TargetFiles& files) {
    if (!QFile::exists(files.native)) {
        Fail(files, QStringLiteral("Err: Convert: Target file not found: "));
        return false;
    }
    const Audio::Engine::WholeDecode decode(files.native);
    // The decode is this program's own work: the usual limit, whatever a test set for the
    // converter.
    if (!Lib_Systeme::PumpUntil([&decode] { return decode.Done(); }, kDefaultWaitLimitMs)) {
        Fail(files, Program.ProgramClosing
                        ? QStringLiteral("Err: Convert: Target file not checked, the program is "
                                         "closing: ")
                        : QStringLiteral("Err: Convert: Target file not checked within %1 ms: ")
                              .arg(kDefaultWaitLimitMs));
        return false;
    }
    if (decode.LengthMs() < 0) {
        Fail(files, QStringLiteral("Err: Convert: Target file holds no sound (") + decode.Why() +
                        QStringLiteral("): "));
        return false;
    }

    // The decode against the encoder's own length decides. The free space only explains a
    // short file: a file system's reserve for root reads as no room to a program that, run as
    // root, still writes there.
    QString reason;
    const std::optional<double> encoded = EncodedLengthS(run.progress);
    if (!encoded) {
        reason = QStringLiteral("the converter reported no length");
    } else if (decode.LengthMs() < std::llround(*encoded * 1000) - kLostFramesMs) {
        reason = QStringLiteral("%1 s of %2 s decoded")
                     .arg(QString::number(decode.LengthMs() / 1000.0, 'f', 2),
                          QString::number(*encoded, 'f', 2));
    }
    if (reason.isEmpty()) return true;
    const QString why = SystemReason(files);
    if (!why.isEmpty()) reason += QStringLiteral(": ") + why;
    Fail(files,
         QStringLiteral("Err: Convert: Target file not whole (") + reason + QStringLiteral("): "));
    return false;
}

}  // namespace

int32_t SetConvertWaitLimit(int32_t limitMs) {
    return std::exchange(waitLimitMs, limitMs > 0 ? limitMs : kDefaultWaitLimitMs);
}

bool ConvertSonMP3(int32_t frequency, int16_t bitRate, const QString& source,
                   const QString& target) {
    Lib_Public::EntryTrace(kConvertLabel);
    bool made = false;
    Lib_Public::TrapStep(kConvertLabel, [&] {
        int16_t kind = 0;
        QString converter;
        if (!ConvertSonDetermineVersion(kind, converter, true) || kind != CommandLineConverter) {
            Lib_Public::TraceLog(QStringLiteral("Err: Convert: Target file not found: ") + target);
            return;
        }
        Lib_Public::TraceLog(QStringLiteral("Convert: V13V14: Start"));
        made = ConvertSonV1314MP3(converter, frequency, bitRate, source, target);
        Lib_Public::TraceLog(QStringLiteral("Convert: V13V14: End"));
    });
    return made;
}

bool ConvertSonV1314MP3(const QString& converterPath, int32_t frequency, int16_t bitRate,
                        const QString& source, const QString& target) {
    Lib_Public::EntryTrace(kDriverLabel);
    bool made = false;
    Lib_Public::TrapStep(kDriverLabel, [&] {
        const int64_t deadline = GetTickCountMs() + waitLimitMs;
        const QString nativeSource = Paths::ToNative(source);

        Lib_Public::EclateRepFicExt(target);
        const QString errorFile =
            Settings.TechLogFolder + Program.PathParts.Fic + QStringLiteral("_Err_Convert.Log");
        const TargetFiles files{target, Paths::ToNative(target), Paths::ToNative(errorFile),
                                Program.PathParts.Rep};

        const ConvertEffects effects = EffectsFromOptions();
        SoundMeasure measure;
        if (NeedsMeasure(effects)) {
            const RunOutcome pass =
                Run(converterPath, MeasureArguments(effects, nativeSource), deadline, QString());
            if (!pass.finished || pass.exitCode != 0) {
                // What the converter said goes where its conversion errors would have gone.
                if (pass.finished) WriteReport(files.nativeErrorFile, pass.report);
                Discard(pass, files);
                return;
            }
            measure = ParseMeasure(pass.progress, pass.report);
            if (CutRemovesWholeSound(effects, measure)) {
                Lib_Public::TraceLog(
                    QStringLiteral("Warning: Convert: Silence cut skipped, it would remove the "
                                   "whole sound: ") +
                    target);
            }
        }

        const QStringList encoding =
            EncodingArguments(AudioFilters(effects, measure), frequency, bitRate);
        Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Convert: ") + encoding.join(u' '));

        const RunOutcome run =
            Run(converterPath, ConvertArguments(encoding, nativeSource, files.native), deadline,
                files.nativeErrorFile);
        if (!run.finished || run.exitCode != 0) {
            Discard(run, files);
        } else {
            made = IsWhole(run, files);
        }

        // The error file is kept for reading only when the converter wrote into it.
        if (QFile::exists(files.nativeErrorFile) && Lib_Systeme::TailleDuFichier(errorFile) == 0) {
            Lib_Systeme::File_Delete(errorFile, kDriverLabel, Lib_Systeme::FileOp::DeleteDefault,
                                     0);
        }
    });
    return made;
}

}  // namespace Lib_Convert
