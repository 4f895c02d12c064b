// The converter's arguments of convert_arguments.h, and how the options' effects become ffmpeg
// filters. The effects were designed for a converter with its own "Trim Silence" and "Volume
// Normalize" effects; ffmpeg gets the same results from a first pass that measures the sound
// (silencedetect, volumedetect) and a conversion that applies what was measured:
//
//   silence cut (start/end)   the first pass finds the silences that last at least the trigger
//                             duration (silencedetect n=threshold dB, d=trigger); the conversion
//                             cuts the one that begins at the first sample and the one that ends
//                             at the last (atrim start=/end=), each only when its box is ticked.
//                             silenceremove is not used: it cannot cut the end alone without
//                             also dropping everything after the first long pause inside.
//                             A sound that is one silence from end to end (all of it below the
//                             threshold, which a blank or non-negative threshold makes of any
//                             sound) is not cut at all: the cut would leave nothing.
//   digital silence           only samples at zero count as silence: the threshold is -120 dB,
//                             far below the smallest step of a 16-bit sound (about -90 dB).
//   peak normalisation        volume = desired - measured peak (volumedetect max_volume), in dB.
//   average normalisation     volume = desired - measured mean (volumedetect mean_volume), in dB.
//                             Both gains are capped at the maximum amplification; both levels
//                             are measured over the whole sound, silences at its ends included.
//   adaptive normalisation    dynaudnorm over a 6000 ms window (13 frames of 500 ms), peak aimed
//                             at the desired value, gain factor at most the maximum amplification.
//   fixed amplification       volume = the fixed value in dB, whatever the maximum.
//   no kind selected          no normalisation filter.
//
// Numbers reach ffmpeg with "." whatever the locale; typed texts are read as numbers the usual way
// (their leading number, 0 when they have none).
//
// The conversion reports its progress ("-progress"), whose end tells how much sound it encoded,
// and its errors, which name the file they concern: the run checks the file it wrote by both.
#include "transfer/convert_arguments.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "options/frm_setup.h"
#include "options/sound_settings.h"

namespace Lib_Convert {

namespace {

constexpr int kPeak = 0;
constexpr int kAverage = 1;
constexpr int kAdaptive = 2;
constexpr int kFixed = 3;

// The noise floor under which a sample is digital silence.
constexpr double kDigitalSilenceDb = -120;
// A silence that starts or ends this close to the sound's ends touches them.
constexpr double kEndToleranceS = 0.001;
// The adaptive window of 6000 ms in frames of 500 ms; dynaudnorm wants an odd count.
constexpr int kAdaptiveFrameMs = 500;
constexpr int kAdaptiveFrames = 13;
// dynaudnorm's range of the gain factor.
constexpr double kAdaptiveMinGain = 1;
constexpr double kAdaptiveMaxGain = 100;

// Counts samples from the first one, so that both passes give the same times whatever the
// container says of its start.
const QString kTimesFromStart = QStringLiteral("asetpts=N/SR/TB");

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString Decibels(double value) {
    return Fixed(value, 2) + QStringLiteral("dB");
}

double FromDecibels(double db) {
    return std::pow(10.0, db / 20.0);
}

bool NeedsLevels(const ConvertEffects& effects) {
    return effects.normalise && (effects.kind == kPeak || effects.kind == kAverage);
}

std::optional<double> Number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// A gain towards desired from level, capped at the maximum amplification.
QString GainFilter(const ConvertEffects& effects, std::optional<double> level) {
    if (!level) return {};
    const double gain = std::min(effects.desiredDb - *level, Lib_Public::Val(effects.maxAmpDb));
    return QStringLiteral("volume=") + Decibels(gain);
}

QString NormaliseFilter(const ConvertEffects& effects, const SoundMeasure& measure) {
    switch (effects.kind) {
        case kPeak: return GainFilter(effects, measure.maxDb);
        case kAverage: return GainFilter(effects, measure.meanDb);
        case kAdaptive: {
            const double maxGain = std::clamp(FromDecibels(Lib_Public::Val(effects.maxAmpDb)),
                                              kAdaptiveMinGain, kAdaptiveMaxGain);
            return QStringLiteral("dynaudnorm=f=%1:g=%2:p=%3:m=%4")
                .arg(kAdaptiveFrameMs)
                .arg(kAdaptiveFrames)
                .arg(Fixed(FromDecibels(effects.desiredDb), 4), Fixed(maxGain, 4));
        }
        case kFixed: return QStringLiteral("volume=") + Decibels(effects.fixedDb);
        default: return {};
    }
}

// Where the cut of the silences at the ends that the first pass found would keep the sound, as
// far as the boxes allow; nothing on a side that is not cut.
struct CutBounds {
    std::optional<double> start;
    std::optional<double> end;
};

CutBounds BoundsOf(const ConvertEffects& effects, const SoundMeasure& measure) {
    CutBounds bounds;
    if (effects.cutStart) bounds.start = measure.leadingSilenceEnd;
    if (effects.cutEnd) bounds.end = measure.trailingSilenceStart;
    return bounds;
}

QStringList CutFilters(const ConvertEffects& effects, const SoundMeasure& measure) {
    if (CutRemovesWholeSound(effects, measure)) return {};
    const CutBounds cut = BoundsOf(effects, measure);
    QStringList bounds;
    if (cut.start) bounds << QStringLiteral("start=") + Fixed(*cut.start, 6);
    if (cut.end) bounds << QStringLiteral("end=") + Fixed(*cut.end, 6);
    if (bounds.isEmpty()) return {};
    return {kTimesFromStart, QStringLiteral("atrim=") + bounds.join(u':')};
}

}  // namespace

ConvertEffects EffectsFromOptions() {
    ConvertEffects effects;
    const FrmSetup* dialog = FrmSetup::Instance();
    if (dialog == nullptr) return effects;
    const SoundSettings& son = dialog->Son();
    effects.cut = son.CheckEffectActif(0) == 1;
    effects.cutStart = son.CheckEffetCutDebut() != 0;
    effects.cutEnd = son.CheckEffetCutFin() != 0;
    effects.digitalSilence = son.OptionEffetTrim() == 0;
    effects.thresholdDb = son.TexteEffetCutSeuil(0);
    effects.triggerMs = son.TexteEffetCutSeuil(1);
    effects.normalise = son.CheckEffectActif(1) == 1;
    effects.kind = son.OptionEffetNormalise();
    effects.maxAmpDb = son.TexteEffetNormalisationMax();
    effects.desiredDb = son.SliderEffetNormalisation(0);
    effects.fixedDb = son.SliderEffetNormalisation(1);
    return effects;
}

bool NeedsMeasure(const ConvertEffects& effects) {
    return effects.cut || NeedsLevels(effects);
}

QStringList MeasureArguments(const ConvertEffects& effects, const QString& nativeSource) {
    QStringList chain{kTimesFromStart};
    if (effects.cut) {
        const double threshold =
            effects.digitalSilence ? kDigitalSilenceDb : Lib_Public::Val(effects.thresholdDb);
        chain << QStringLiteral("silencedetect=n=%1:d=%2")
                     .arg(Decibels(threshold), Fixed(Lib_Public::Val(effects.triggerMs) / 1000, 3));
    }
    if (NeedsLevels(effects)) chain << QStringLiteral("volumedetect");
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-hide_banner"),
            QStringLiteral("-nostats"),
            QStringLiteral("-progress"),
            QStringLiteral("pipe:1"),
            QStringLiteral("-i"),
            QStringLiteral("file:") + nativeSource,
            QStringLiteral("-vn"),
            QStringLiteral("-af"),
            chain.join(u','),
            QStringLiteral("-f"),
            QStringLiteral("null"),
            QStringLiteral("-")};
}

SoundMeasure ParseMeasure(const QString& progress, const QString& report) {
    SoundMeasure measure;
    static const QRegularExpression outTime(QStringLiteral("out_time_us=(\\d+)"));
    for (auto it = outTime.globalMatch(progress); it.hasNext();) {
        measure.durationS = it.next().captured(1).toDouble() / 1e6;
    }

    // The silences in order; one still running at the end of the sound may have no end.
    static const QRegularExpression silence(QStringLiteral("silence_(start|end): (-?[0-9.]+)"));
    struct Silence {
        double start;
        std::optional<double> end;
    };
    std::vector<Silence> silences;
    for (auto it = silence.globalMatch(report); it.hasNext();) {
        const auto match = it.next();
        const std::optional<double> at = Number(match.captured(2));
        if (!at) continue;
        if (match.captured(1) == QLatin1String("start")) {
            silences.push_back({*at, std::nullopt});
        } else if (!silences.empty() && !silences.back().end) {
            silences.back().end = *at;
        }
    }
    if (!silences.empty()) {
        const Silence& first = silences.front();
        if (first.start <= kEndToleranceS) {
            measure.leadingSilenceEnd = first.end.value_or(measure.durationS);
        }
        const Silence& last = silences.back();
        if (!last.end || *last.end >= measure.durationS - kEndToleranceS) {
            measure.trailingSilenceStart = last.start;
        }
    }

    static const QRegularExpression level(
        QStringLiteral("(max|mean)_volume: (-?(?:[0-9.]+|inf)) dB"));
    for (auto it = level.globalMatch(report); it.hasNext();) {
        const auto match = it.next();
        const std::optional<double> db = Number(match.captured(2));
        (match.captured(1) == QLatin1String("max") ? measure.maxDb : measure.meanDb) = db;
    }
    return measure;
}

bool CutRemovesWholeSound(const ConvertEffects& effects, const SoundMeasure& measure) {
    if (!effects.cut) return false;
    const CutBounds cut = BoundsOf(effects, measure);
    if (!cut.start && !cut.end) return false;
    return cut.end.value_or(measure.durationS) - cut.start.value_or(0) <= kEndToleranceS;
}

QString AudioFilters(const ConvertEffects& effects, const SoundMeasure& measure) {
    QStringList chain;
    if (effects.cut) chain << CutFilters(effects, measure);
    if (effects.normalise) {
        const QString normalise = NormaliseFilter(effects, measure);
        if (!normalise.isEmpty()) chain << normalise;
    }
    return chain.join(u',');
}

QStringList EncodingArguments(const QString& filters, int32_t frequency, int16_t bitRate) {
    // A caller that names no rate gets the converter's highest usual one.
    const int16_t kbits = bitRate == 0 ? int16_t(256) : bitRate;
    // A cut keeps the source's times, and a source may have gaps in its own: counted again from
    // the first sample, the times the encoder reports are the length of the sound it encoded.
    const QString chain = filters.isEmpty() ? kTimesFromStart : filters + u',' + kTimesFromStart;
    QStringList arguments{QStringLiteral("-af"), chain};
    arguments << QStringLiteral("-vn") << QStringLiteral("-ac") << QStringLiteral("2")
              << QStringLiteral("-ar") << QString::number(frequency) << QStringLiteral("-c:a")
              << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
              << QString::number(kbits) + u'k' << QStringLiteral("-f") << QStringLiteral("mp3");
    return arguments;
}

QStringList ConvertArguments(const QStringList& encoding, const QString& nativeSource,
                             const QString& nativeTarget) {
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                          QStringLiteral("-v"),       QStringLiteral("error"),
                          QStringLiteral("-nostats"), QStringLiteral("-progress"),
                          QStringLiteral("pipe:1"),   QStringLiteral("-y"),
                          QStringLiteral("-i"),       QStringLiteral("file:") + nativeSource};
    arguments << encoding << QStringLiteral("file:") + nativeTarget;
    return arguments;
}

std::optional<double> EncodedLengthS(const QString& progress) {
    // Each report is a block of "key=value" lines ended by "progress=continue", the last by
    // "progress=end".
    static const QRegularExpression end(QStringLiteral("^progress=end\\s*$"),
                                        QRegularExpression::MultilineOption);
    if (!end.match(progress).hasMatch()) return std::nullopt;
    static const QRegularExpression outTime(QStringLiteral("out_time_us=(\\d+)"));
    std::optional<double> length;
    for (auto it = outTime.globalMatch(progress); it.hasNext();) {
        length = it.next().captured(1).toDouble() / 1e6;
    }
    return length;
}

QString TargetFailure(const QString& errorOutput, const QString& nativeTarget) {
    // ffmpeg names the file it failed on as it was given ("Error writing trailer of file:/x.mp3:
    // No space left on device"); what follows the name is the reason.
    const QString named = QStringLiteral("file:") + nativeTarget + QStringLiteral(": ");
    for (const QString& line : errorOutput.split(u'\n')) {
        const qsizetype at = line.indexOf(named);
        if (at >= 0) return line.mid(at + named.size()).trimmed();
    }
    return {};
}

}  // namespace Lib_Convert
