// The converter's arguments: the effect settings of the options dialog, what a first pass over
// the sound measures for the effects that depend on it (silences at its ends, its levels), and
// the ffmpeg argument lists of that pass and of the conversion.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace Lib_Convert {

// The effects as the options dialog's controls hold them; texts as typed.
struct ConvertEffects {
    bool cut = false;
    bool cutStart = true;
    bool cutEnd = true;
    bool digitalSilence = false;
    QString thresholdDb = QStringLiteral("-50");
    QString triggerMs = QStringLiteral("100");
    bool normalise = false;
    int kind = -1;  // 0 peak, 1 average, 2 adaptive, 3 fixed, -1 none selected
    QString maxAmpDb = QStringLiteral("8");
    int desiredDb = 0;
    int fixedDb = 0;
};

// Read from the options dialog; all effects off while it is not loaded.
ConvertEffects EffectsFromOptions();

// What the first pass learnt of the sound, times in seconds from its first sample.
struct SoundMeasure {
    double durationS = 0;
    std::optional<double> leadingSilenceEnd;     // a silence from the first sample, long enough
    std::optional<double> trailingSilenceStart;  // a silence up to the last sample, long enough
    std::optional<double> maxDb;
    std::optional<double> meanDb;
};

// Whether the effects need the first pass.
bool NeedsMeasure(const ConvertEffects& effects);
// The first pass over nativeSource: stderr gets the silences and the levels, stdout the progress
// (its last "out_time_us" is the sound's length).
QStringList MeasureArguments(const ConvertEffects& effects, const QString& nativeSource);
SoundMeasure ParseMeasure(const QString& progress, const QString& report);

// Whether the silence cut would leave nothing of positive length: the sound is silence from end
// to end, as far as the cut goes. The filters then cut nothing.
bool CutRemovesWholeSound(const ConvertEffects& effects, const SoundMeasure& measure);

// The audio filter chain of the conversion; empty when no effect applies.
QString AudioFilters(const ConvertEffects& effects, const SoundMeasure& measure);
// The conversion's encoding arguments (filters included): what the log shows of a conversion.
// The encoder's clock restarts after the filters, so that it counts the samples it encodes.
QStringList EncodingArguments(const QString& filters, int32_t frequency, int16_t bitRate);
// The whole conversion: input, encoding, output; its progress on stdout.
QStringList ConvertArguments(const QStringList& encoding, const QString& nativeSource,
                             const QString& nativeTarget);

// What the conversion's progress says it encoded, in seconds: the end of the last frame it
// handed to the file. Nothing when the progress did not reach its end.
std::optional<double> EncodedLengthS(const QString& progress);
// The reason the converter gave for a failure on the file it wrote (the system's own words, "No
// space left on device"), found in its error output; empty when it named none.
QString TargetFailure(const QString& errorOutput, const QString& nativeTarget);

}  // namespace Lib_Convert
