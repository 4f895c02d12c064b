// Definitions of the station database layer's shared state of db_state.h.
#include "database/db_state.h"

// Gives the globals that the header declares extern their single storage, starting as zero, false
// or empty: no call made, no file open, no history, no file defined and no create layout prepared.
int16_t DbOp = 0;
QString DbKey;
int16_t DbKeyNo = 0;
int16_t DbFileNo = 0;
int16_t DbStatus = 0;
bool DbInTransaction = false;
std::array<std::array<QString, kDbHistorySlots>, kDbBases> DbCallHistory;
std::array<DefinitionFichierBTR, kDbFiles> FileTable;
DbPerStationFile<bool> DbFileOpen{};
DbPerStationFile<QByteArray> DbPositionBlock;
std::array<std::array<std::array<QString, kDbStations + 1>, kDbFiles>, kDbBases> DbFileName;
std::array<int32_t, kDbFiles> DbDataLength{};
QString DbOpenedFileList;
std::array<QByteArray, kDbFiles> DbRecordBuffer;
QByteArray DbCreateSpec;
int64_t ProgramStartTick = 0;
