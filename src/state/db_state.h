// The station database's state for the whole run: the call block every caller fills, the file
// table, the open state of each base, station and file (name, open flag, position block), the
// data length and record buffer per file, the history of the last calls of each base, and the
// numbering ranges of new codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int kDbBases = 20;     // base index 0..19
inline constexpr int kDbStations = 10;  // station number 1..10
inline constexpr int kDbFiles = 51;     // file number 0..50
inline constexpr int kDbHistorySlots = 6;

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

// One numbering range of new codes: low and high bound, 5 characters each.
struct NumberingRange {
    QString Low;
    QString High;
};

// The 27 ranges of one base, read on the base's first allocation of the run.
struct NumberingRangeTable {
    std::array<NumberingRange, 27> Ranges;
    bool Loaded = false;
};

// Open state, indexed [base][station][file] (station 1..10; index 0 unused).
template <class T>
using DbPerStationFile = std::array<std::array<std::array<T, kDbFiles>, kDbStations + 1>, kDbBases>;

struct DbState {
    // The call block: operation, key (in and out), key number, file number and the last status.
    int16_t DbOp = 0;
    QString DbKey;
    int16_t DbKeyNo = 0;
    int16_t DbFileNo = 0;
    int16_t DbStatus = 0;

    // A transaction is open.
    bool DbInTransaction = false;

    // The last six described calls of each base, slot 0 the newest.
    std::array<std::array<QString, kDbHistorySlots>, kDbBases> DbCallHistory;

    std::array<DefinitionFichierBTR, kDbFiles> FileTable;

    DbPerStationFile<bool> DbFileOpen{};
    // The search keys of our own of each open file are kept (database/search_keys.h).
    DbPerStationFile<bool> DbSearchKeysKept{};
    // The open mode of each file that the base's opening found its server away for: such a file
    // is opened at its next call, once the server may be back
    // (Lib_Data_BTrieve::OpenAgainOnServer).
    DbPerStationFile<std::optional<int16_t>> DbFileAwaitsServer{};
    DbPerStationFile<QByteArray> DbPositionBlock;
    // Full names, indexed [base][file][station].
    std::array<std::array<std::array<QString, kDbStations + 1>, kDbFiles>, kDbBases> DbFileName;
    // The data length given to the next call on each file.
    std::array<int32_t, kDbFiles> DbDataLength{};
    // Every full name opened during the run, each followed by "::".
    QString DbOpenedFileList;
    // The database folder whose full disk the user has been told of during the start-up (by the
    // site's database check or by the first file of the base's opening that it kept closed): the
    // other files that the same full disk keeps closed are logged, not asked about one by one.
    // Empty once the base's opening is over.
    QString DiskFullToldFolder;

    // The record buffer of each file that has one: the byte image of the file's current record,
    // RecordBufferLength(file) bytes long (the longer of its record and image lengths; only the
    // record's bytes reach the file). Files without a buffer hold an empty array.
    std::array<QByteArray, kDbFiles> DbRecordBuffer;

    // The create layout prepared for the next create (160 bytes).
    QByteArray DbCreateSpec;

    // Per base: each base keeps the numbering ranges of its own INI files.
    std::array<NumberingRangeTable, kDbBases> NumberingRanges;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern DbState Db;
