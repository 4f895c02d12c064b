// Records put into the station database of a test base, through the database call as the program
// writes them: code-table entries, clients and tracks of station 1 of base 0.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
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

inline void StoreClient(const QString& code, const QString& name) {
    RecordImage image(ClientRecord::Layout, Db.DbRecordBuffer[3]);
    image.Clear();
    image.SetText(ClientRecord::Code, code);
    image.SetText(ClientRecord::Label, name);
    Insert(3, code);
}

}  // namespace StationRecords
