// The track edit record and its codecs with the stored track record. The save's fill is the
// column table of track_record_columns.h plus the fields that pack or split; the load is its
// inverse, so that a track loaded and saved again keeps its bytes.
#include "records/track_edit_buffer.h"

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/label_lookups.h"
#include "records/track_record_columns.h"
#include "state/db_state.h"
#include "state/fresh_run.h"

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
TrackEditData TrackEditBuffer;

namespace {
// The reset assigns a default-built record, so each field goes back to its initialiser in one go;
// a field added to TrackEditData is covered as long as it has a sensible default.
const FreshRun::Registration kFreshRun([] { TrackEditBuffer = TrackEditData(); });
}  // namespace

namespace Lib_Records {

namespace {

using namespace TrackColumns;

// Column positions count from 1 while a FieldDef offset counts from 0, so At(1, 8) covers bytes 0
// to 7. A position below 1 would wrap in the unsigned offset.
FieldDef At(int pos, int width, FieldKind kind = FieldKind::Text) {
    return FieldDef{"", uint16_t(pos - 1), uint16_t(width), kind};
}
QString Digits(double value, int width) {
    return Lib_Public::N2S(value, int16_t(width), 0, QStringLiteral("0"));
}
QString Flag(bool on) {
    return on ? QStringLiteral("O") : QStringLiteral("N");
}
// A null date gives an empty text, which blanks the stored field; DateOf turns such a blank back
// into a null date.
QString DateText(const QDate& date) {
    return date.isValid() ? Lib_Public::D2S(date) : QString();
}
// A stored "yyyymmdd" that is blank or no date (other tools leave "00000000") becomes a null
// date without an error report: a track must load whatever its dates hold.
QDate DateOf(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}
// Only trailing blanks go: leading ones belong to the text and survive a load followed by a save.
// A text of blanks alone becomes empty.
QString TrimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

// The label of a code-table entry of file 21, empty when there is none.
QString CodeLabel(int16_t base, int16_t station, const QString& table, const QString& code) {
    if (code.trimmed().isEmpty()) return QString();
    // The key is ten characters: a five-letter table name, then the code padded or cut to five.
    // Table "CATEG" with code "AB" gives "CATEGAB" and three blanks.
    QString key = table + code.leftJustified(5, ' ').left(5);
    // A missing entry and a failed read end alike in an empty label, so a lookup never stops the
    // load. On success the entry lies in the shared buffer of file 21 and must be taken out before
    // the next lookup replaces it.
    if (Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, key, 0, 21, station,
                                        QStringLiteral("Lib_Records:TrackFromRecord")) != 0) {
        return QString();
    }
    return RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[21]).Text(CodeRecord::Label).trimmed();
}
// The name of an artist of file 20, empty when there is none.
QString ArtistName(int16_t base, int16_t station, const QString& code) {
    if (code.trimmed().isEmpty()) return QString();
    // Unlike the code table, the artist key is the bare five-character code, with no table name in
    // front.
    QString key = code.leftJustified(5, ' ').left(5);
    if (Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, key, 0, 20, station,
                                        QStringLiteral("Lib_Records:TrackFromRecord")) != 0) {
        return QString();
    }
    return RecordImage(ArtistRecord::Layout, Db.DbRecordBuffer[20])
        .Text(ArtistRecord::Label)
        .trimmed();
}

}  // namespace

// Both flags of a pair fold into one character: '2' for both on, 'O' for the first only, '1' for
// the second only, 'N' for neither. "OONNNONONN" becomes "2O1NN": place 1 has stations 1 and 6 on,
// place 2 only station 2, place 3 only station 8.
QString StationZones(const QString& activeStations) {
    // Padding to ten keeps the reads at i and i + 5 inside the text when the flags are short or
    // empty.
    const QString flags = activeStations.leftJustified(10, ' ');
    QString zones;
    for (int i = 0; i < 5; ++i) {
        const QChar a = flags.at(i);
        const bool b = flags.at(i + 5) == QLatin1Char('O');
        if (a == QLatin1Char('O')) {
            zones += b ? QLatin1Char('2') : QLatin1Char('O');
        } else if (a == QLatin1Char('N')) {
            zones += b ? QLatin1Char('1') : QLatin1Char('N');
        }
    }
    // Flags that are all blank add no character above, so the padding alone makes five blanks,
    // which ActiveStationsOfZones unpacks to ten blanks.
    return zones.leftJustified(5, ' ');
}

QString ActiveStationsOfZones(const QString& zones) {
    QString first;
    QString second;
    // Padding and cutting to five make the result ten characters for input of whatever length.
    // "2O1NN" fills first with "OONNN" and second with "ONONN", which joined give back the flags
    // that StationZones packed.
    for (const QChar c : zones.leftJustified(5, ' ').left(5)) {
        switch (c.unicode()) {
            case '2': first += 'O', second += 'O'; break;
            case 'O': first += 'O', second += 'N'; break;
            case '1': first += 'N', second += 'O'; break;
            case 'N': first += 'N', second += 'N'; break;
            default: first += ' ', second += ' '; break;
        }
    }
    return first + second;
}

// For an existing record the image starts from the stored bytes, and only the ranges written below
// change. A new record is cleared first, and that must come before the presets or it would wipe
// them.
void TrackToRecord(const TrackEditData& edit, QByteArray& record, bool created,
                   const QDate& today) {
    Lib_Public::TrapStep(QStringLiteral("Lib_Records:TrackToRecord"), [&] {
        RecordImage image(TrackRecord::Layout, record);
        if (created) image.Clear();
        // A new record has no quota of its own until one of the four kinds is chosen.
        if (created) image.SetText(At(kQuota, 1), QString());
        for (const Preset& preset : kPresets) {
            if (created) image.SetText(At(preset.pos, preset.width), QLatin1String(preset.created));
        }
        for (const Blank& blank : kBlanks) image.SetText(At(blank.pos, blank.width), QString());
        // TrackFromRecord walks these same tables in the other direction, so a plain field added
        // to a table is both saved and loaded without more code.
        for (const Text& column : kTexts) {
            image.SetText(At(column.pos, column.width), edit.*column.field);
        }
        for (const Number& column : kNumbers) {
            // A one-character column takes the first digit only, so 12 is stored as "1"; wider
            // columns are zero-padded, so 45 in three characters is "045".
            const QString text = column.width == 1 ? QString::number(edit.*column.field).left(1)
                                                   : Digits(edit.*column.field, column.width);
            image.SetText(At(column.pos, column.width), text);
        }
        // The qualified name is needed: the helper function Flag above hides the struct of the
        // same name.
        for (const TrackColumns::Flag& column : kFlags) {
            image.SetText(At(column.pos, 1), Flag(edit.*column.field));
        }
        // The six digits are stored in two separate places: 215430 puts "21" at 466 and "5430" at
        // 104. TrackFromRecord joins them in the same order.
        const QString duration = Digits(edit.PlayDuration, 6);
        image.SetText(At(kPlayDurationHigh, 2), duration.left(2));
        image.SetText(At(kPlayDurationLow, 4), duration.mid(2, 4));
        // The test also guards the table index. With kind 0 nothing is written, so an existing
        // record keeps the quota character it had and a new one stays blank.
        if (edit.Quota >= 1 && edit.Quota <= 4) {
            image.SetText(At(kQuota, 1), QLatin1String(kQuotaCharacters[edit.Quota - 1]));
        }
        // Only the flag is written here, not the texts. TrackFromRecord reads the information
        // record only when it finds "O", so the flag must be right for the three texts to come
        // back. Fields holding just blanks count as empty.
        const bool noInternetInfo =
            (edit.ExportLabel + edit.GoogleId + edit.WebAddress).trimmed().isEmpty();
        image.SetText(At(kInternetInfo, 1), Flag(!noInternetInfo));
        // Three characters carry the four period kinds, in the order date, week, permanent: kind 0
        // is N N O, kind 1 is O N N, kind 2 is N O N and kind 3 is A N N.
        image.SetText(At(kValidByDate, 1), edit.PeriodKind == 1   ? QStringLiteral("O")
                                           : edit.PeriodKind == 3 ? QStringLiteral("A")
                                                                  : QStringLiteral("N"));
        image.SetText(At(kValidByWeek, 1), Flag(edit.PeriodKind == 2));
        image.SetText(At(kValidPermanent, 1), Flag(edit.PeriodKind == 0));
        image.SetText(At(kStationZones, 5), StationZones(edit.ActiveStations));
        image.SetText(At(kValidFrom, 8), DateText(edit.ValidFrom));
        image.SetText(At(kValidTo, 8), DateText(edit.ValidTo));
        const FieldDef createdOn = At(kCreatedOn, 8);
        // The stored creation date is kept once set; edit.CreatedOn is not consulted. A duplicate
        // counts as created today, which relies on DuplicateMode still being set: the duplication
        // step clears it, so it has to run after this.
        if (edit.DuplicateMode || created || image.Text(createdOn).trimmed().isEmpty()) {
            image.SetText(createdOn, DateText(today));
        }
        // The three fields lie end to end at 862, 872 and 882, and the last stops just before the
        // modification date at 892.
        for (int i = 0; i < 3; ++i) {
            image.SetText(At(kClassifications + 10 * i, 10), edit.Classifications[i]);
        }
        image.SetText(At(kModifiedOn, 8), DateText(today));
        // Both counts are binary 16-bit values, not digits, so they must lie between -32768 and
        // 32767 to survive the narrowing.
        image.SetInt16(At(kPlayCount, 2, FieldKind::Int16), int16_t(edit.PlayCount));
        image.SetInt16(At(kCarriedNumber, 2, FieldKind::Int16), int16_t(edit.CarriedNumber));
    });
}

void TrackFromRecord(const QByteArray& record, int16_t base, int16_t station, TrackEditData& edit) {
    const QString label = QStringLiteral("Lib_Records:TrackFromRecord");
    Lib_Public::TrapStep(label, [&] {
        QByteArray bytes = record;
        const RecordImage image(TrackRecord::Layout, bytes);
        // The fields are decoded into a fresh record, so those without a column, such as
        // DuplicateMode, Changed and SoundFile, get their defaults instead of values left from the
        // track edited before.
        TrackEditData loaded;
        for (const Text& column : kTexts) {
            // Codes and lists keep their padding because their places matter: Subjects holds
            // fifteen codes of five characters, each found by its offset.
            const QString text = image.Text(At(column.pos, column.width));
            loaded.*column.field = column.trimmed ? TrimmedRight(text) : text;
        }
        for (const Number& column : kNumbers) {
            loaded.*column.field =
                int32_t(Lib_Public::Val(image.Text(At(column.pos, column.width))));
        }
        for (const TrackColumns::Flag& column : kFlags) {
            loaded.*column.field = image.Text(At(column.pos, 1)) == QStringLiteral("O");
        }
        loaded.PlayDuration = int32_t(Lib_Public::Val(image.Text(At(kPlayDurationHigh, 2)) +
                                                      image.Text(At(kPlayDurationLow, 4))));
        const QString quota = image.Text(At(kQuota, 1));
        // A character that matches none of the four leaves the quota at 0.
        for (int kind = 1; kind <= 4; ++kind) {
            if (quota == QLatin1String(kQuotaCharacters[kind - 1])) loaded.Quota = kind;
        }
        // The date character is tested before the week one. When neither applies, the kind stays
        // 0, permanent, without the permanent flag being read.
        const QString byDate = image.Text(At(kValidByDate, 1));
        if (byDate == QStringLiteral("O")) {
            loaded.PeriodKind = 1;
        } else if (byDate == QStringLiteral("A")) {
            loaded.PeriodKind = 3;
        } else if (image.Text(At(kValidByWeek, 1)) == QStringLiteral("O")) {
            loaded.PeriodKind = 2;
        }
        loaded.ActiveStations = ActiveStationsOfZones(image.Text(At(kStationZones, 5)));
        loaded.ValidFrom = DateOf(image.Text(At(kValidFrom, 8)));
        loaded.ValidTo = DateOf(image.Text(At(kValidTo, 8)));
        loaded.CreatedOn = DateOf(image.Text(At(kCreatedOn, 8)));
        loaded.ModifiedOn = DateOf(image.Text(At(kModifiedOn, 8)));
        for (int i = 0; i < 3; ++i) {
            loaded.Classifications[i] = image.Text(At(kClassifications + 10 * i, 10));
        }
        loaded.PlayCount = image.Int16(At(kPlayCount, 2, FieldKind::Int16));
        loaded.CarriedNumber = image.Int16(At(kCarriedNumber, 2, FieldKind::Int16));

        // The snapshot keeps the stored values while the user changes the fields beside them, so
        // the old and new codes and duration can be told apart at the save.
        loaded.SavedMainArtistCode = loaded.MainArtistCode;
        loaded.SavedSecondArtistCode = loaded.SecondArtistCode;
        loaded.SavedCategoryCode = loaded.CategoryCode;
        loaded.SavedSubjects = loaded.Subjects;
        loaded.SavedPlayDuration = loaded.PlayDuration;
        // Eight blanks mean no source; the duplication step trims them and stops on the empty
        // result.
        loaded.DuplicateSource = QString(8, ' ');
        edit = loaded;
    });
    // The labels are looked up from the codes now in edit, so this step must follow the assignment
    // above.
    Lib_Public::TrapStep(label, [&] {
        edit.MainArtistLabel = ArtistName(base, station, edit.MainArtistCode);
        edit.SecondArtistLabel = ArtistName(base, station, edit.SecondArtistCode);
        edit.CategoryLabel = CodeLabel(base, station, QStringLiteral("CATEG"), edit.CategoryCode);
        edit.ExclusionLabel = Lib_Web::LibExclusion(base, station, edit.ExclusionCode);
        edit.AlbumLabel = CodeLabel(base, station, QStringLiteral("ALBUM"), edit.AlbumCode);
        edit.BatchLabel = CodeLabel(base, station, QStringLiteral("PAQUE"), edit.BatchCode);
        edit.StartLabel = CodeLabel(base, station, QStringLiteral("CODEI"), edit.StartCode);
        edit.EndLabel = CodeLabel(base, station, QStringLiteral("CODEO"), edit.EndCode);
        edit.RecordLabelName =
            CodeLabel(base, station, QStringLiteral("LABEL"), edit.RecordLabelCode);
        edit.DistributorName =
            CodeLabel(base, station, QStringLiteral("DISTR"), edit.DistributorCode);
    });
    // The export label and the internet fields live in the track's information record; a save
    // of what was loaded must find them again.
    Lib_Public::TrapStep(label, [&] {
        QByteArray bytes = record;
        if (RecordImage(TrackRecord::Layout, bytes).Text(At(kInternetInfo, 1)) != "O") return;
        // The key is the code padded or cut to eight characters, then "03", ten in all.
        QString key = edit.Code.leftJustified(8, u' ').left(8) + QStringLiteral("03");
        if (Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, key, 0,
                                            TrackInfoRecord::Layout.fileNo, station, label) != 0) {
            return;
        }
        const QString info =
            RecordImage(TrackInfoRecord::Layout, Db.DbRecordBuffer[TrackInfoRecord::Layout.fileNo])
                .Text(TrackInfoRecord::InfoText);
        using TrackColumns::kInfoExportLabelWidth;
        using TrackColumns::kInfoWebTextWidth;
        // The text is cut by place: 0 to 39 is the export label, 40 to 139 the Google id, 140 to
        // 239 the web address. A shorter text gives empty parts, since mid past the end returns
        // nothing.
        edit.ExportLabel = TrimmedRight(info.mid(0, kInfoExportLabelWidth));
        edit.GoogleId = TrimmedRight(info.mid(kInfoExportLabelWidth, kInfoWebTextWidth));
        edit.WebAddress =
            TrimmedRight(info.mid(kInfoExportLabelWidth + kInfoWebTextWidth, kInfoWebTextWidth));
    });
}

QString TrackTitleText(const TrackEditData& edit) {
    return Lib_Public::TitreDuMorceau(edit.Label, edit.Version, true, false);
}

void ClearTrack(TrackEditData& edit) {
    // The code and the duplicate source become empty texts, not padded blanks, so tests for a
    // track never saved should trim first.
    edit = TrackEditData();
}

}  // namespace Lib_Records
