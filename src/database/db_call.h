// The station database call: every record read and write of the program goes through
// Lib_Data_BTrieve::BTRieve, which keeps the call history, refuses files that are not open,
// hands the file's record buffer to the record manager and retries, waits or reports by status.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace Lib_Data_BTrieve {

// One call of the record manager on file fileNo of base at station (1..10) with the caller's
// procedure label. The outcome is DbStatus; key is changed in place (the key found by a read).
void BTRieve(int16_t base, int16_t op, QString& key, int16_t keyNo, int16_t fileNo, int32_t station,
             const QString& callerLabel);

// The same call made through the call block (DbOp, DbKey, DbKeyNo, DbFileNo are filled from the
// arguments, as the callers of BTRieve do by hand), returning DbStatus. key gets the key found,
// which DbKey holds as well.
int16_t BTRieveStatus(int16_t base, int16_t op, QString& key, int16_t keyNo, int16_t fileNo,
                      int32_t station, const QString& callerLabel);

// The raw record-manager call on the record buffer of fileNo; returns the record manager's
// status (0 without a call for a file that has no record buffer).
int16_t BTRieve_Reel(int16_t fileNo, int16_t op, QByteArray& positionBlock, int32_t& dataLength,
                     QString& key, int16_t keyNo);

// Whether the file number has a record buffer (DbRecordBuffer), that is, a record type.
bool HasRecordBuffer(int16_t fileNo);

// A call is in progress: events run only while it pauses or shows a report, and a call made from
// one of them is refused with status 85 (file in use) without reaching the record manager. Code
// that runs from events and needs the database can ask first and come back later.
bool CallInProgress();
// The history line of the call in progress (without its status), or empty: what such code tells
// its user it waits for.
QString CallInProgressLine();

// Replaceable parts, so that tests can script statuses and need not wait; nullptr restores the
// real one; each setter returns the one it replaces. The record-manager call has the shape of
// RecordManager::BTRCALL.
using RecordManagerCall = std::function<int16_t(
    int16_t operation, char* positionBlock, void* dataBuffer, uint32_t* dataLength, char* keyBuffer,
    uint8_t keyLength, int16_t keyNumber)>;
RecordManagerCall SetRecordManagerCall(RecordManagerCall call);

// One record-manager call on the record buffer of fileNo, for the database call and for the open
// and close. The buffer is made RecordBufferLength(fileNo) long and only the file's record length
// is handed over and taken back: the image bytes the file does not keep stay as they were. The
// position block and key buffer are made 128 and 255 bytes. A failure inside the record manager
// is reported under label and gives an I/O error.
int16_t CallOnRecordBuffer(int16_t fileNo, const RecordManagerCall& recordManager, int16_t op,
                           QByteArray& positionBlock, int32_t& dataLength, QByteArray& keyBuffer,
                           int16_t keyNo, const QString& label);

// The pause between two attempts of a call (the real one runs events until it ends, or until
// the program closes).
using Pause = std::function<void(int milliseconds)>;
Pause SetPause(Pause pause);
// The error report run for a status the call does not accept (base, file, key, label).
using ErrorReport = std::function<void(int16_t base, int16_t fileNo, const QString& key,
                                       const QString& callerLabel)>;
ErrorReport SetErrorReport(ErrorReport report);

}  // namespace Lib_Data_BTrieve
