// The labels of the artists of station 1 in a base, read once the program has ended (the base is
// opened for the read and closed again).
#pragma once

#include <QString>
#include <QStringList>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"

inline QStringList ArtistLabels(EmptyBaseSite& base) {
    base.Open({DbFile::Artists});
    QStringList labels;
    QString key;
    int16_t op = RecordManager::Op::GetFirst;
    while (Lib_Data_BTrieve::BTRieveStatus(0, op, key, 0, DbFile::Artists, 1,
                                           QStringLiteral("Test")) == 0) {
        QByteArray& bytes = Db.DbRecordBuffer[size_t(DbFile::Artists)];
        labels << RecordImage(ArtistRecord::Layout, bytes).Text(ArtistRecord::Label).trimmed();
        op = RecordManager::Op::GetNext;
    }
    base.CloseAll();
    return labels;
}
