// A stored track loaded into the track edit record on a real empty base: the labels of its codes
// and its internet fields, which live in other files, come with it, so that writing the loaded
// track back keeps what was stored.
#include <gtest/gtest.h>

#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "records/track_edit_buffer.h"
#include "records/track_record_columns.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/station_records.h"

namespace {

using StationRecords::StoreCode;

TEST(TrackLoad, LooksUpTheLabelsAndTheInternetFields) {
    EmptyBaseSite base(1);
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    // Only the files this test needs are opened. The track is never inserted; its record is passed
    // on as bytes.
    base.Open({DbFile::Artists, DbFile::Codes, DbFile::Tracks, TrackInfoRecord::Layout.fileNo});
    const struct {
        const char* table;
        const char* code;
        const char* label;
    } codes[] = {{"ALBUM", "00001", "Premier album"}, {"PAQUE", "00002", "Lot d'été"},
                 {"CODEI", "00003", "Fondu"},         {"CODEO", "00004", "Sec"},
                 {"LABEL", "00005", "Disques Bleus"}, {"DISTR", "00006", "Diffusion Sud"}};
    // The labels are read as UTF-8 because one has accents, which a Latin-1 reading would split
    // into two wrong characters each.
    for (const auto& c : codes) {
        StoreCode(QString::fromUtf8(c.table), QString::fromUtf8(c.code),
                  QString::fromUtf8(c.label));
    }
    // Three fixed columns of 40, 100 and 100 characters: the export label starts at 0, the Google
    // id at 40 and the web address at 140. Without the padding the later ones would be read from
    // the wrong place.
    const QString info = QStringLiteral("Export").leftJustified(40) +
                         QStringLiteral("g-42").leftJustified(100) +
                         QStringLiteral("http://127.0.0.1/titre").leftJustified(100);
    {
        RecordImage image(TrackInfoRecord::Layout,
                          Db.DbRecordBuffer[TrackInfoRecord::Layout.fileNo]);
        image.Clear();
        image.SetText(TrackInfoRecord::TrackCode, QStringLiteral("00000012"));
        image.SetText(TrackInfoRecord::InfoKind, QStringLiteral("03"));
        image.SetText(TrackInfoRecord::InfoText, info);
        // The key is the track code 00000012 followed by the kind 03, the same values as the two
        // fields set above.
        StationRecords::Insert(TrackInfoRecord::Layout.fileNo, QStringLiteral("0000001203"));
    }
    TrackEditData stored;
    Lib_Records::ClearTrack(stored);
    stored.Code = QStringLiteral("00000012");
    stored.Label = QStringLiteral("Titre");
    stored.AlbumCode = QStringLiteral("00001");
    stored.BatchCode = QStringLiteral("00002");
    stored.StartCode = QStringLiteral("00003");
    stored.EndCode = QStringLiteral("00004");
    stored.RecordLabelCode = QStringLiteral("00005");
    stored.DistributorCode = QStringLiteral("00006");
    // The only internet field set here. The export label and web address stay unset, so finding
    // them after the load proves that they came from the information record.
    stored.GoogleId = QStringLiteral("g-42");
    QByteArray record;
    Lib_Records::TrackToRecord(stored, record, true, QDate(2026, 12, 14));
    // Column numbers count from 1 and the byte array from 0, hence the - 1. The mark says that
    // internet information exists.
    ASSERT_EQ(record.at(TrackColumns::kInternetInfo - 1), 'O');

    TrackEditData loaded;
    Lib_Records::TrackFromRecord(record, 0, 1, loaded);
    EXPECT_EQ(loaded.AlbumLabel, QStringLiteral("Premier album"));
    EXPECT_EQ(loaded.BatchLabel, QStringLiteral("Lot d'été"));
    EXPECT_EQ(loaded.StartLabel, QStringLiteral("Fondu"));
    EXPECT_EQ(loaded.EndLabel, QStringLiteral("Sec"));
    EXPECT_EQ(loaded.RecordLabelName, QStringLiteral("Disques Bleus"));
    EXPECT_EQ(loaded.DistributorName, QStringLiteral("Diffusion Sud"));
    EXPECT_EQ(loaded.ExportLabel, QStringLiteral("Export"));
    EXPECT_EQ(loaded.GoogleId, QStringLiteral("g-42"));
    EXPECT_EQ(loaded.WebAddress, QStringLiteral("http://127.0.0.1/titre"));

    // Starts from a copy, so bytes that the writing leaves alone stay equal, and the same fixed
    // date is given both times. A difference can then only come from a field that the load changed
    // or lost.
    QByteArray again = record;
    Lib_Records::TrackToRecord(loaded, again, false, QDate(2026, 12, 14));
    EXPECT_EQ(again, record);
}

}  // namespace
