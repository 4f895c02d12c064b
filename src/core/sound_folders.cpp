// The sound folders and sound format of sound_folders.h. The zone tables are the options
// dialog's; this file only remembers what it has already checked or read, so each folder costs
// one look at the disk and each zone's format file one read per run.
#include "core/sound_folders.h"

#include <QChar>
#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/folders.h"
#include "system/ini.h"

namespace Lib_Public {

namespace {

const QString kSerieLabel = QStringLiteral("Lib_Public:SerieDeRepertoire");
const QString kCheckDriveLabel = QStringLiteral("Lib_Public:CheckDrive");
const QString kDossierSonLabel = QStringLiteral("Lib_Public:DetermineDossierSon");
const QString kExtensionLabel = QStringLiteral("Lib_Public:DefaultExtension");
const QString kFrequencyLabel = QStringLiteral("Lib_Public:DefaultFrequency");

struct SeriesName {
    const char16_t* prefix;
    int16_t number;
};
// "EXT" is series 0 like any prefix not listed; it is kept to show the whole set.
constexpr SeriesName kSeries[] = {{u"JIN", 1}, {u"LIN", 2}, {u"RUB", 3}, {u"INF", 4}, {u"PRE", 5},
                                  {u"EXT", 0}, {u"PUB", 6}, {u"TMP", 7}, {u"NUM", 8}};

constexpr int kZoneCount = 20;
constexpr int kSeriesCount = 9;
constexpr int kFolderCount = 10;

bool InRange(int value, size_t count) {
    return value >= 0 && static_cast<size_t>(value) < count;
}

void ReportOutOfRange(const QString& label, const QString& what, int value) {
    ReportError(label, ErrNo::OutOfRange,
                QStringLiteral("Subscript out of range (%1 %2)").arg(what).arg(value));
}

// A value of the zone's sound format file, as a number; a zone without a local folder has no
// format file and gets the defaults.
double SoundFormatValue(int16_t zone, const QString& key) {
    const QString folder = Settings.ZoneLocalFolder[zone];
    if (BlankText::IsBlank(folder)) return 0;
    return Val(Lib_Systeme::LectureIni(CheckRep(folder) + QStringLiteral("QZ_PCX.ini"),
                                       QStringLiteral("Format_Son"), key, QStringLiteral("0")));
}

}  // namespace

int16_t SerieDeRepertoire(const QString& code) {
    EntryTraceScreen(kSerieLabel);
    for (const SeriesName& series : kSeries) {
        if (code == QStringView(series.prefix)) return series.number;
    }
    return 0;
}

QString CheckDrive(int16_t zone, int16_t series, const QString& index, const QString& soundCode) {
    EntryTraceScreen(kCheckDriveLabel);
    QString held = index;
    TrapStep(kCheckDriveLabel, [&] {
        if (BlankText::IsBlank(held)) held = QStringLiteral("0");
        if (held == QStringLiteral("-")) return;
        if (!InRange(zone, kZoneCount)) return ReportOutOfRange(kCheckDriveLabel, "zone", zone);
        if (!InRange(series, kSeriesCount)) {
            return ReportOutOfRange(kCheckDriveLabel, "series", series);
        }
        const auto& folders = Settings.ZoneSoundFolder[zone][series];
        const bool digit = held.size() == 1 && held[0] >= u'0' && held[0] <= u'9';
        if (digit && !folders[held[0].digitValue()].isEmpty()) return;

        // The index is unusable: spread such sounds over the series' folders by their number.
        int count = 0;
        while (count < kFolderCount && !BlankText::IsBlank(folders[count])) ++count;
        if (count == 0) {
            held = QStringLiteral("0");
            return;
        }
        const double number = std::nearbyint(Val(soundCode.mid(3)));
        if (!std::isfinite(number)) {
            return ReportError(kCheckDriveLabel, ErrNo::Overflow,
                               QStringLiteral("Overflow: sound number of ") + soundCode);
        }
        double rest = std::fmod(number, count);
        if (rest < 0) rest += count;  // a folder number, even for a negative sound number
        held = N2S(rest, 1, 0, QStringLiteral("0"));
    });
    return held;
}

QString DetermineDossierSon(int16_t zone, int16_t series, int16_t number) {
    EntryTrace(kDossierSonLabel);
    QString folder;
    TrapStep(kDossierSonLabel, [&] {
        if (!InRange(zone, kZoneCount)) return ReportOutOfRange(kDossierSonLabel, "zone", zone);
        if (!InRange(series, kSeriesCount)) {
            return ReportOutOfRange(kDossierSonLabel, "series", series);
        }
        if (!InRange(number, kFolderCount)) {
            return ReportOutOfRange(kDossierSonLabel, "folder number", number);
        }
        folder = CheckRep(Settings.ZoneSoundFolder[zone][series][number]);
        if (BlankText::IsBlank(folder)) return;
        if (!InRange(zone, Site.SoundFoldersChecked.size())) {
            return ReportOutOfRange(kDossierSonLabel, "zone", zone);
        }
        // A folder already checked (or a parent of one, which exists with it) needs no look at
        // the disk.
        QString& checked = Site.SoundFoldersChecked[zone];
        if (checked.contains(folder, Qt::CaseInsensitive)) return;
        Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
        checked += folder + u',';
    });
    return folder;
}

QString DefaultExtension(int16_t zone, const QString& /*soundCode*/, const QString& /*other*/) {
    EntryTraceScreen(kExtensionLabel);
    if (!InRange(zone, Site.ZoneSoundExtension.size())) {
        ReportOutOfRange(kExtensionLabel, "zone", zone);
        return {};
    }
    if (Site.ZoneSoundExtensionRead[zone]) return Site.ZoneSoundExtension[zone];
    QString extension;
    TrapStep(kExtensionLabel, [&] {
        const double format = SoundFormatValue(zone, QStringLiteral("Format_Son_In"));
        if (format == 1) {
            extension = QStringLiteral(".mp3");
        } else if (format == 2 || format == 3 || format == 4) {
            extension = QStringLiteral(".wav");
        } else {
            extension =
                DefaultFrequency(zone) == 44100 ? QStringLiteral(".s44") : QStringLiteral(".s48");
        }
        Site.ZoneSoundExtension[zone] = extension;
        Site.ZoneSoundExtensionRead[zone] = true;
    });
    return extension;
}

int32_t DefaultFrequency(int16_t zone) {
    EntryTraceScreen(kFrequencyLabel);
    if (!InRange(zone, Site.SoundFrequency.size())) {
        ReportOutOfRange(kFrequencyLabel, "zone", zone);
        return 0;
    }
    if (Site.SoundFrequencyRead[zone]) return Site.SoundFrequency[zone];
    int32_t frequency = 0;
    TrapStep(kFrequencyLabel, [&] {
        frequency =
            SoundFormatValue(zone, QStringLiteral("Format_Son_In_Freq")) == 1 ? 44100 : 48000;
        Site.SoundFrequency[zone] = frequency;
        Site.SoundFrequencyRead[zone] = true;
    });
    return frequency;
}

void ResetSoundFolderState() {
    for (QString& checked : Site.SoundFoldersChecked) checked.clear();
    for (QString& extension : Site.ZoneSoundExtension) extension.clear();
    Site.ZoneSoundExtensionRead.fill(false);
    Site.SoundFrequency.fill(0);
    Site.SoundFrequencyRead.fill(false);
}

}  // namespace Lib_Public
