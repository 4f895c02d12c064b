// The code lists of sheet_code_lists.h. The five members are one walk over the field's places
// that differ only in the width and number of the places and in how one code's label is read; a
// member is that difference, the walk is shared.
#include "records/sheet_code_lists.h"

#include <functional>
#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/label_lookups.h"
#include "state/db_state.h"

namespace Lib_PropertyGrid {

namespace {

const QString kCountedLabel =
    QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt");
const QString kGroupsLabel =
    QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_02_Artiste_Groupes");
const QString kOneCharacterLabel = QStringLiteral(
    "Lib_PropertyGrid:InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN");
const QString kForbiddenArtistsLabel =
    QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_02_Artiste_Artistes_Interdits");
const QString kForbiddenTracksLabel =
    QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMusique_01_Morceau_Morceaux_Interdits");

const QString kGroupsTable = QStringLiteral("GROUP");
constexpr int kCodeWidth = 5;
constexpr int kTrackCodeWidth = 8;
constexpr int kForbiddenCount = 5;
constexpr int kGroupsCount = 5;
// A one-character code stands left-aligned in the five characters of a code-table key.
const QString kOneCharacterFill = QStringLiteral("    ");

// The label of one code (not trimmed), or nothing when the code is not found.
using Lookup = std::function<std::optional<QString>(const QString& piece)>;

// Reads the record of key 0 equal to key into the file's record buffer.
bool ReadEqual(int16_t base, int16_t station, int16_t fileNo, const QString& key,
               const QString& label) {
    QString found = key;
    return Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, found, 0, fileNo,
                                           station, label) == 0;
}

QString BufferText(int16_t fileNo, const RecordLayout& layout, const FieldDef& field) {
    return RecordImage(layout, Db.DbRecordBuffer[size_t(fileNo)]).Text(field);
}

Lookup CodeTableLookup(int16_t base, int16_t station, const QString& tableName, const QString& fill,
                       const QString& label) {
    return [=](const QString& piece) -> std::optional<QString> {
        if (!ReadEqual(base, station, DbFile::Codes, tableName + piece + fill, label)) return {};
        return BufferText(DbFile::Codes, CodeRecord::Layout, CodeRecord::Label);
    };
}

// The places of codes, width characters each, count of them (or one per character when width is
// 1 and count the field's length): the ids and the labels of the codes that lookup finds.
void BuildList(const QString& label, const QString& codes, int width, int count,
               const Lookup& lookup, QString& ids, QString& labels) {
    Lib_Public::EntryTrace(label);
    ids.clear();
    labels.clear();
    qsizetype position = 0;
    for (int place = 0; place < count && position < codes.size(); ++place, position += width) {
        const QString piece = codes.mid(position, width);
        // A blank place is a gap, not the end: codes after it are still listed.
        if (BlankText::IsBlank(piece)) continue;
        Lib_Public::TrapStep(label, [&] {
            const std::optional<QString> found = lookup(piece);
            if (!found) return;
            // Ids, not Labels, tells whether a code came before: a blank first label still puts
            // the separator before the next one.
            if (ids.isEmpty()) {
                ids = piece;
                labels = BlankText::Trim(*found);
            } else {
                ids += piece;
                labels += QStringLiteral(", ") + BlankText::Trim(*found);
            }
        });
    }
}

}  // namespace

void InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  const QString& tableName,
                                                                  int16_t count, QString& ids,
                                                                  QString& labels) {
    BuildList(kCountedLabel, codes, kCodeWidth, count,
              CodeTableLookup(base, station, tableName, {}, kCountedLabel), ids, labels);
}

void InitGeneralPropertyGridMuSique_02_Artiste_Groupes(int16_t base, int16_t station,
                                                       const QString& codes, QString& ids,
                                                       QString& labels) {
    BuildList(kGroupsLabel, codes, kCodeWidth, kGroupsCount,
              CodeTableLookup(base, station, kGroupsTable, {}, kGroupsLabel), ids, labels);
}

void InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(int16_t base, int16_t station,
                                                                     const QString& codes,
                                                                     const QString& tableName,
                                                                     QString& ids,
                                                                     QString& labels) {
    BuildList(kOneCharacterLabel, codes, 1, int(codes.size()),
              CodeTableLookup(base, station, tableName, kOneCharacterFill, kOneCharacterLabel), ids,
              labels);
}

void InitGeneralPropertyGridMuSique_02_Artiste_Artistes_Interdits(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  QString& ids, QString& labels) {
    const Lookup artist = [base, station](const QString& piece) -> std::optional<QString> {
        if (!ReadEqual(base, station, DbFile::Artists, piece, kForbiddenArtistsLabel)) return {};
        return BufferText(DbFile::Artists, ArtistRecord::Layout, ArtistRecord::Label);
    };
    BuildList(kForbiddenArtistsLabel, codes, kCodeWidth, kForbiddenCount, artist, ids, labels);
}

void InitGeneralPropertyGridMusique_01_Morceau_Morceaux_Interdits(int16_t base, int16_t station,
                                                                  const QString& codes,
                                                                  QString& ids, QString& labels) {
    // A track's answer is its title, or "Morceau: " and its code when the title is blank; an
    // empty answer means a track that is not there.
    const Lookup track = [base, station](const QString& piece) -> std::optional<QString> {
        QString title = Lib_MusicStory::LibMorceau(base, station, piece);
        if (title.isEmpty()) return {};
        return title;
    };
    BuildList(kForbiddenTracksLabel, codes, kTrackCodeWidth, kForbiddenCount, track, ids, labels);
}

}  // namespace Lib_PropertyGrid
