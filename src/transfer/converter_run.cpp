// The conversion by the outside converter of mp3_conversion.h: the converter looked for again at
// each conversion, a first pass when the effects need the sound measured, then the conversion,
// each run with the event loop going and stopped at the wait limit. A run that does not end well,
// or whose file does not decode to sound, leaves no target: a partly written or empty MP3 would
// otherwise go out as a podcast. Each failure logs one line that says why.
#include <QFile>
#include <QProcess>
#include <algorithm>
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

struct RunOutcome {
    bool started = false;
    bool finished = false;  // ended by itself within the limit
    int exitCode = -1;
    QString progress;  // standard output, when kept
    QString report;    // standard error, when not sent to a file
};

// Runs the converter until it ends or deadline (tick) passes; a converter still running then is
// stopped. errorFile (native): where its standard error goes; empty keeps it in the outcome.
RunOutcome Run(const QString& program, const QStringList& arguments, int64_t deadline,
               const QString& errorFile) {
    RunOutcome outcome;
    QProcess process;
    if (errorFile.isEmpty()) {
        process.setProcessChannelMode(QProcess::SeparateChannels);
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(errorFile);
    }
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
    if (errorFile.isEmpty()) {
        outcome.progress = QString::fromUtf8(process.readAllStandardOutput());
        outcome.report = QString::fromUtf8(process.readAllStandardError());
    }
    return outcome;
}

void WriteReport(const QString& nativeFile, const QString& report) {
    QFile file(nativeFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(report.toUtf8());
}

// A run that did not end well: the line that says why (a converter that did not start is
// already reported), and no target left behind.
void Discard(const RunOutcome& outcome, const QString& target, const QString& nativeTarget) {
    if (outcome.started && !outcome.finished) {
        // The wait ends early when the program closes.
        Lib_Public::TraceLog(
            (Program.ProgramClosing
                 ? QStringLiteral("Err: Convert: Converter stopped, the program is closing: ")
                 : QStringLiteral("Err: Convert: Converter stopped, no end within %1 ms: ")
                       .arg(waitLimitMs)) +
            target);
    } else if (outcome.started) {
        Lib_Public::TraceLog(QStringLiteral("Err: Convert: Converter failed (exit code %1): ")
                                 .arg(outcome.exitCode) +
                             target);
    }
    QFile::remove(nativeTarget);
}

// A converter that ended well may still have made nothing to publish: no file, or a file that
// decodes to no sound (ffmpeg given nothing to encode writes a valid, empty MP3).
bool HoldsSound(const QString& target, const QString& nativeTarget) {
    if (!QFile::exists(nativeTarget)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Convert: Target file not found: ") + target);
        return false;
    }
    QString why;
    if (Audio::Engine::DecodesToSound(nativeTarget, why)) return true;
    Lib_Public::TraceLog(QStringLiteral("Err: Convert: Target file holds no sound (") + why +
                         QStringLiteral("): ") + target);
    QFile::remove(nativeTarget);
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
        const QString nativeTarget = Paths::ToNative(target);

        Lib_Public::EclateRepFicExt(target);
        const QString errorFile =
            Settings.TechLogFolder + Program.PathParts.Fic + QStringLiteral("_Err_Convert.Log");
        const QString nativeErrorFile = Paths::ToNative(errorFile);

        const ConvertEffects effects = EffectsFromOptions();
        SoundMeasure measure;
        if (NeedsMeasure(effects)) {
            const RunOutcome pass =
                Run(converterPath, MeasureArguments(effects, nativeSource), deadline, QString());
            if (!pass.finished || pass.exitCode != 0) {
                // What the converter said goes where its conversion errors would have gone.
                if (pass.finished) WriteReport(nativeErrorFile, pass.report);
                Discard(pass, target, nativeTarget);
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
            Run(converterPath, ConvertArguments(encoding, nativeSource, nativeTarget), deadline,
                nativeErrorFile);
        if (!run.finished || run.exitCode != 0) {
            Discard(run, target, nativeTarget);
        } else {
            made = HoldsSound(target, nativeTarget);
        }

        // The error file is kept for reading only when the converter wrote into it.
        if (QFile::exists(nativeErrorFile) && Lib_Systeme::TailleDuFichier(errorFile) == 0) {
            Lib_Systeme::File_Delete(errorFile, kDriverLabel, Lib_Systeme::FileOp::DeleteDefault,
                                     0);
        }
    });
    return made;
}

}  // namespace Lib_Convert
