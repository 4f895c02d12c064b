// The look of key_lookup.h: a get equal on a copy of the file's position, its record buffer and
// data length put back after it, taking only the answer a database server gives at once.
#include "database/key_lookup.h"

#include <QByteArray>

#include "database/db_call.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"

namespace Lib_Data_BTrieve {

KeyPresence LookUpKey(int16_t base, int16_t station, int16_t fileNo, int16_t keyNo,
                      const QString& key) {
    if (CallInProgress() || base < 0 || base >= kDbBases || fileNo < 0 || fileNo >= kDbFiles ||
        !HasRecordBuffer(fileNo)) {
        return KeyPresence::Unknown;
    }
    // As the database call takes a station.
    if (station < 1) station = 1;
    if (station > kDbStations || !Db.DbFileOpen[base][station][fileNo]) return KeyPresence::Unknown;

    QByteArray position = Db.DbPositionBlock[base][station][fileNo];
    const QByteArray record = Db.DbRecordBuffer[fileNo];
    const int32_t length = Db.DbDataLength[fileNo];
    int32_t dataLength = Db.FileTable[fileNo].RecordLength;
    QString found = key;
    int16_t status = RecordManager::Status::Ok;
    {
        // A server that does not answer at once leaves the look unanswered, never the caller
        // waiting.
        const RecordManager::AnswerAtOnceScope atOnce;
        status =
            BTRieve_Reel(fileNo, RecordManager::Op::GetEqual, position, dataLength, found, keyNo);
    }
    Db.DbRecordBuffer[fileNo] = record;
    Db.DbDataLength[fileNo] = length;
    if (status == RecordManager::Status::Ok) return KeyPresence::Held;
    if (status == RecordManager::Status::KeyNotFound) return KeyPresence::NotHeld;
    return KeyPresence::Unknown;
}

}  // namespace Lib_Data_BTrieve
