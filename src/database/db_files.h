// Opening, creating and closing the station database files of a base: the file names per station,
// the empty structure created for the files that may be created, and the open state that the
// database call reads (name, open flag and position block per base, station and file).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "database/db_call.h"

namespace Lib_Data_BTrieve {

// Opens file fileNo for every station of the range (none when last < first), creating it first
// when it is missing and is one of 37 and 40-49; a file that is there but empty is opened like
// any other, and reported as damaged. openMode: 0 normal, -2 read-only. The outcome is in
// DbFileOpen.
void FichierPervasiveOuvrir(int16_t base, int16_t firstStation, int16_t lastStation, int16_t fileNo,
                            int16_t openMode);
// Opens again a station's file that the base's opening found its server away for, with the mode
// of that opening: true once it is open. A failure is reported as at the opening (the network
// rules for a server still away, which leave the file to its next call).
bool OpenAgainOnServer(int16_t base, int32_t station, int16_t fileNo);
// Closes file fileNo for every station of the range whose open flag is set.
void FichierPervasiveFermer(int16_t base, int16_t firstStation, int16_t lastStation,
                            int16_t fileNo);

// One station's open and close; a failure is reported through the database error report.
bool OuvertureFichierBTrieve(int16_t base, int16_t fileNo, const QString& fullName,
                             int32_t& dataLength, int32_t station, int16_t openMode);
bool FermetureFichierBTrieve(int16_t base, int16_t fileNo, const QString& fullName,
                             int32_t& dataLength, int32_t station);

// Creates (or replaces) the file with the structure prepared in DbCreateSpec; the status is also
// left in DbStatus.
int16_t CreationStructureVide(const QString& fullName);
// The same where no file of that name exists: when one does (made by another program meanwhile,
// say), it stays as it is and the status is 59.
int16_t CreateNewStructure(const QString& fullName);
// Prepares DbCreateSpec from the file's definition; compression sets the file flag 8.
void InitStructureFichierBTR(int16_t fileNo, bool compression);
// The file's name without folder: "FQDB037.bt6", or "FQDBA20.bt6" for station index 0 of a
// per-station file.
QString NomFichierBTR(int16_t fileNo, int16_t stationIndex);

// Starts opening ahead, on a worker thread, the files that FichierPervasiveOuvrir opens for these
// numbers (in this order) and stations in folder, so that the opening finds them ready: a hint
// that changes nothing else (see RecordManager::PrefetchOpen). Names come from the files'
// definitions; stations outside the tables are left out. EndPrefetch closes what no open took.
void PrefetchRange(const QString& folder, int16_t firstStation, int16_t lastStation,
                   std::span<const int16_t> fileNumbers);
void EndPrefetch();

// The record manager these operations call (Open, Create, Stop); tests put a recording one in its
// place. An empty function gives back the real one; the one replaced is returned.
RecordManagerCall SetFileRecordManager(RecordManagerCall call);

}  // namespace Lib_Data_BTrieve
