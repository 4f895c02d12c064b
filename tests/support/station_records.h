// Records put into the station database of a test base, through the database call as the program
// writes them: code-table entries, artists, tracks, clients, podcast programmes and articles of
// station 1 of base 0.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "database/db_call.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "database/records_sound.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"

namespace StationRecords {

// Inserts the record in the file's record buffer; what names it in a failure.
inline void Insert(int16_t fileNo, const QString& what) {
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Insert, key, 0, fileNo, 1,
                                              QStringLiteral("Test:Store")),
              0)
        << what.toStdString();
}

inline void StoreCode(const QString& type, const QString& code, const QString& label) {
    RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[21]);
    image.Clear();
    image.SetText(CodeRecord::TableType, type);
    image.SetText(CodeRecord::Code, code);
    image.SetText(CodeRecord::Label, label);
    Insert(21, type + code);
}

inline void StoreArtist(const QString& code, const QString& name) {
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[20]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    image.SetText(ArtistRecord::Label, name);
    Insert(20, code);
}

inline void StoreTrack(const QString& code, const QString& title) {
    RecordImage image(TrackRecord::Layout, Db.DbRecordBuffer[22]);
    image.Clear();
    image.SetText(TrackRecord::Code, code);
    image.SetText(TrackRecord::Title, title);
    Insert(22, code);
}

// A category of the code tables on a station, its track counters at zero.
inline void StoreCategoryOn(int16_t station, const QString& code) {
    RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[21]);
    image.Clear();
    image.SetText(CodeRecord::TableType, QStringLiteral("CATEG"));
    image.SetText(CodeRecord::Code, code);
    QString details(CodeRecord::Data.width, u' ');
    details.replace(CodeRecord::kTrackCountIndex, 4, QStringLiteral("0000"));
    details.replace(CodeRecord::kTotalDurationIndex, 8, QStringLiteral("00000000"));
    image.SetText(CodeRecord::Data, details);
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Insert, key, 0, 21, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// The trimmed label of a track (file 22) or an artist (file 20) on a station, or "missing".
inline QString StoredLabel(int16_t station, int16_t fileNo, const QString& code) {
    QString key = code;
    if (Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, fileNo, station,
                                        QStringLiteral("Test:Read")) != 0) {
        return QStringLiteral("missing");
    }
    QByteArray& buffer = Db.DbRecordBuffer[size_t(fileNo)];
    return (fileNo == 22 ? RecordImage(TrackRecord::Layout, buffer).Text(TrackRecord::Title)
                         : RecordImage(ArtistRecord::Layout, buffer).Text(ArtistRecord::Label))
        .trimmed();
}

// "count/duration" of the track counters of a category or subject entry on a station, or
// "missing".
inline QString CodeCounters(int16_t station, const QString& table, const QString& code) {
    QString key = table + code;
    if (Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, 21, station,
                                        QStringLiteral("Test:Read")) != 0) {
        return QStringLiteral("missing");
    }
    const QString details =
        RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[21]).Text(CodeRecord::Data);
    return details.mid(CodeRecord::kTrackCountIndex, 4) + u'/' +
           details.mid(CodeRecord::kTotalDurationIndex, 8);
}

// A track's criteria records (file 29) on a station as "criterion+value|title", sorted.
inline QStringList TrackCriteria(int16_t station, const QString& code) {
    QStringList found;
    Lib_Data_BTrieve::WalkKeyRange(
        {.base = 0,
         .station = station,
         .fileNo = 29,
         .keyNo = 2,
         .low = code,
         .high = code,
         .label = QStringLiteral("Test:Read")},
        [&](const QString&) {
            const RecordImage record(TrackKeyRecord::Layout, Db.DbRecordBuffer[29]);
            found << record.Text(TrackKeyRecord::Criterion) +
                         record.Text(TrackKeyRecord::CriterionValue) + u'|' +
                         record.Text(TrackKeyRecord::Title).trimmed();
            return true;
        });
    found.sort();
    return found;
}

inline void StoreClient(const QString& code, const QString& name) {
    RecordImage image(ClientRecord::Layout, Db.DbRecordBuffer[3]);
    image.Clear();
    image.SetText(ClientRecord::Code, code);
    image.SetText(ClientRecord::Label, name);
    Insert(3, code);
}

// A podcast programme (file 43) and an article of one (file 44); sequence is the 5-character
// field between the programme and the track in the article's key 1.
inline void StorePodcastProgram(const QString& code, const QString& title) {
    RecordImage image(PodcastEmissionRecord::Layout, Db.DbRecordBuffer[43]);
    image.Clear();
    image.SetText(PodcastEmissionRecord::EmissionCode, code);
    image.SetText(PodcastEmissionRecord::EmissionLabel, title);
    Insert(43, code);
}

inline void StorePodcastArticle(const QString& code, const QString& program,
                                const QString& sequence, const QString& track,
                                const QString& title) {
    RecordImage image(PodcastArticleRecord::Layout, Db.DbRecordBuffer[44]);
    image.Clear();
    image.SetText(PodcastArticleRecord::ArticleCode, code);
    image.SetText(PodcastArticleRecord::EmissionCode, program);
    image.SetText(PodcastArticleRecord::ArticleSequence, sequence);
    image.SetText(PodcastArticleRecord::SongId, track);
    image.SetText(PodcastArticleRecord::ArticleLabel, title);
    Insert(44, code);
}

}  // namespace StationRecords
