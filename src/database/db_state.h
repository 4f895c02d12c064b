// The station database layer's shared state: the call block every caller fills, the file table,
// and the open state of each base, station and file (name, open flag, position block), the data
// length per file, the record buffer per file and the history of the last calls of each base.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kDbBases = 20;     // base index 0..19
inline constexpr int kDbStations = 10;  // station number 1..10
inline constexpr int kDbFiles = 51;     // file number 0..50
inline constexpr int kDbHistorySlots = 6;

// The call block: operation, key (in and out), key number, file number and the last status.
extern int16_t DbOp;
extern QString DbKey;
extern int16_t DbKeyNo;
extern int16_t DbFileNo;
extern int16_t DbStatus;

// A transaction is open.
extern bool DbInTransaction;

// The last six described calls of each base, slot 0 the newest.
extern std::array<std::array<QString, kDbHistorySlots>, kDbBases> DbCallHistory;

// One key segment of a file definition.
struct KeySegment {
    int32_t Position = 0;  // 1-based byte position in the record
    int32_t Length = 0;
    int32_t KeyFlags = 0;  // 1 duplicates, 2 modifiable, 16 segmented, 1024 case-insensitive
    bool Continues = false;
};

// The definition of one station-database file.
struct DefinitionFichierBTR {
    QString Description;
    QString BaseName;    // "FQDB000 " .. "FQDB049 "
    QString PerStation;  // "O" one file per station, "N" one file per base
    QString SecondMark;
    int32_t RecordLength = 0;
    int32_t PageSize = 0;
    int32_t KeyCount = 0;
    std::array<KeySegment, 8> Segments;
};
extern std::array<DefinitionFichierBTR, kDbFiles> FileTable;

// Open state, indexed [base][station][file] (station 1..10; index 0 unused) and
// [base][file][station] for the names.
template <class T>
using DbPerStationFile = std::array<std::array<std::array<T, kDbFiles>, kDbStations + 1>, kDbBases>;
extern DbPerStationFile<bool> DbFileOpen;
extern DbPerStationFile<QByteArray> DbPositionBlock;
extern std::array<std::array<std::array<QString, kDbStations + 1>, kDbFiles>, kDbBases> DbFileName;
// The data length given to the next call on each file.
extern std::array<int32_t, kDbFiles> DbDataLength;
// Every full name opened during the run, each followed by "::".
extern QString DbOpenedFileList;

// The record buffer of each file that has one: the byte image of the file's current record,
// RecordBufferLength(file) bytes long (the longer of its record and image lengths; only the
// record's bytes reach the file). Files without a buffer hold an empty array.
extern std::array<QByteArray, kDbFiles> DbRecordBuffer;

// The create layout prepared for the next create (160 bytes).
extern QByteArray DbCreateSpec;

// The tick count at the program's start; the error report measures the run time from it.
extern int64_t ProgramStartTick;
