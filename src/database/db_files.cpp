// The open, create and close of station database files of db_files.h. The record manager is
// called directly here (Open, Create, Stop); every record operation goes through the database call.
#include "database/db_files.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/blank_text.h"
#include "core/database_probe.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/file_table.h"
#include "database/search_keys.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/settings_state.h"
#include "system/files.h"

namespace Lib_Data_BTrieve {

namespace {

const QString kOpenRangeLabel = QStringLiteral("Lib_Data_BTrieve:FichierPervasiveOuvrir");
const QString kCloseRangeLabel = QStringLiteral("Lib_Data_BTrieve:FichierPervasiveFermer");
const QString kOpenLabel = QStringLiteral("Lib_Data_BTrieve:OuvertureFichierBTrieve");
const QString kCloseLabel = QStringLiteral("Lib_Data_BTrieve:FermetureFichierBTrieve");
const QString kCreateLabel = QStringLiteral("Lib_Data_BTrieve:CreationStructureVide");
const QString kSpecLabel = QStringLiteral("Lib_Data_BTrieve:InitStructureFichierBTR");
const QString kNameLabel = QStringLiteral("Lib_Data_BTrieve:NomFichierBTR");

constexpr int kCreateSpecSize = 160;  // a 16-byte file block and nine 16-byte segment blocks
constexpr int kSegmentBlocks = 8;     // the ninth block stays zero
constexpr int16_t kCompressionFlag = 8;
constexpr int kDataFolders = 8;  // ZoneDataFolder holds one folder per zone
constexpr int16_t kFileNotFound = RecordManager::Status::FileNotFound;

RecordManagerCall& FileRecordManager() {
    static RecordManagerCall call;
    return call;
}

const FreshRun::Registration kFreshRun([] { FileRecordManager() = nullptr; });

int16_t CallRecordManager(int16_t operation, char* positionBlock, void* dataBuffer,
                          uint32_t* dataLength, char* keyBuffer, uint8_t keyLength,
                          int16_t keyNumber) {
    if (FileRecordManager()) {
        return FileRecordManager()(operation, positionBlock, dataBuffer, dataLength, keyBuffer,
                                   keyLength, keyNumber);
    }
    return RecordManager::BTRCALL(operation, positionBlock, dataBuffer, dataLength, keyBuffer,
                                  keyLength, keyNumber);
}

// Missing files of these numbers are created empty at opening.
bool MayBeCreated(int16_t fileNo) {
    return fileNo == DbFile::SoundInfo ||
           (fileNo >= DbFile::UnplayedTracks && fileNo <= DbFile::BroadcastGaps);
}

bool OutOfRange(const QString& label, bool outside) {
    if (outside) {
        Lib_Public::ReportError(label, ErrNo::OutOfRange, QStringLiteral("Subscript out of range"));
    }
    return outside;
}

bool IsFile(int fileNo) {
    return fileNo >= 0 && fileNo < kDbFiles;
}
bool IsStation(int32_t station) {
    return station >= 1 && station <= kDbStations;
}

QByteArray BlankPositionBlock() {
    return QByteArray(RecordManager::kPositionBlockSize, ' ');
}

// The name as the record manager reads it: code-page bytes ending with a zero byte, in a buffer
// of the full key length.
QByteArray KeyBufferOf(const QString& fullName) {
    QByteArray key = Cp1252::Encode(fullName).left(RecordManager::kMaxKeyLength - 1);
    key.append(QByteArray(RecordManager::kMaxKeyLength - key.size(), '\0'));
    return key;
}

int16_t Read16(const QByteArray& bytes, int offset) {
    if (bytes.size() < offset + 2) return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                                (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

void Write16(QByteArray& bytes, int offset, int32_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The record length last prepared in the create layout.
int32_t PreparedRecordLength() {
    return Read16(Db.DbCreateSpec, 0);
}

// A file counts as there when it was opened in this run, or when it exists, empty or not: an
// empty file is what a failed copy or a full disk leaves of one, and made anew it would hide that
// its records are gone, so its open reports it damaged as it does any file that is no database.
// onDisk tells that it was just seen on disk.
bool FileFound(const QString& fullName, bool& onDisk) {
    onDisk = false;
    if (Db.DbOpenedFileList.contains(fullName, Qt::CaseInsensitive)) return true;
    onDisk = Lib_Systeme::File_Exist(fullName, kOpenRangeLabel, false);
    return onDisk || Lib_Site::MaybeOnServer(fullName);
}

void PushHistory(int16_t base, const QString& line) {
    auto& history = Db.DbCallHistory[base];
    std::move_backward(history.begin(), history.end() - 1, history.end());
    history[0] = line;
}

QString FailedOpenLine(int16_t fileNo, const QString& fullName, int32_t station) {
    QString cleaned = fullName;
    QString line = QStringLiteral("File:") + Lib_Public::N2S(fileNo, 2, 0, QStringLiteral("0"));
    if (Db.DbStatus == kFileNotFound) line += QStringLiteral(" (") + fullName + u')';
    return line + QStringLiteral(" Station:") + QString::number(station) +
           QStringLiteral(" OP:00 K:00 [") + Lib_Public::ClearChaine(cleaned) + u']';
}

// The folder of a full name, with its backslash.
QString FolderOf(const QString& fullName) {
    return fullName.left(fullName.lastIndexOf(u'\\') + 1);
}

// The stations of a range that the tables can hold; an outside one is a caller's fault.
bool ClampStations(const QString& label, int16_t& first, int16_t& last) {
    if (last < first) return false;
    OutOfRange(label, !IsStation(first) || !IsStation(last));
    first = std::max<int16_t>(first, 1);
    last = std::min<int16_t>(last, kDbStations);
    return first <= last;
}

}  // namespace

RecordManagerCall SetFileRecordManager(RecordManagerCall call) {
    return std::exchange(FileRecordManager(), std::move(call));
}

QString NomFichierBTR(int16_t fileNo, int16_t stationIndex) {
    if (OutOfRange(kNameLabel, !IsFile(fileNo))) return {};
    const DefinitionFichierBTR& entry = Db.FileTable[fileNo];
    const bool perStation = entry.PerStation == u"O";
    if (perStation && OutOfRange(kNameLabel, stationIndex < 0 || stationIndex >= kDbStations)) {
        return {};
    }
    return Lib_Data_BTrieve_2::FileNameOf(entry.BaseName, perStation, stationIndex);
}

void InitStructureFichierBTR(int16_t fileNo, bool compression) {
    if (OutOfRange(kSpecLabel, !IsFile(fileNo))) return;
    const DefinitionFichierBTR& entry = Db.FileTable[fileNo];
    QByteArray layout(kCreateSpecSize, '\0');
    Write16(layout, 0, entry.RecordLength);
    Write16(layout, 2, entry.PageSize);
    Write16(layout, 4, entry.KeyCount);
    Write16(layout, 10, compression ? kCompressionFlag : 0);
    for (int k = 0; k < kSegmentBlocks; ++k) {
        const KeySegment& segment = entry.Segments[k];
        const int block = 16 + 16 * k;
        Write16(layout, block, segment.Position);
        Write16(layout, block + 2, segment.Length);
        Write16(layout, block + 4, segment.KeyFlags);
    }
    Db.DbCreateSpec = layout;
}

namespace {

// The Create of the structure prepared in DbCreateSpec; keyNumber as the record manager takes it.
int16_t CreateStructure(const QString& fullName, int16_t keyNumber) {
    QByteArray positionBlock = BlankPositionBlock();
    QByteArray keyBuffer = KeyBufferOf(fullName);
    if (Db.DbCreateSpec.size() < kCreateSpecSize) {
        Db.DbCreateSpec.append(QByteArray(kCreateSpecSize - Db.DbCreateSpec.size(), '\0'));
    }
    uint32_t length = kCreateSpecSize;
    const auto keyLength =
        static_cast<uint8_t>(std::min<qsizetype>(fullName.size(), RecordManager::kMaxKeyLength));
    int16_t status = RecordManager::Status::InvalidOperation;
    Lib_Public::TrapStep(kCreateLabel, [&] {
        status = CallRecordManager(RecordManager::Op::Create, positionBlock.data(),
                                   Db.DbCreateSpec.data(), &length, keyBuffer.data(), keyLength,
                                   keyNumber);
    });
    Db.DbStatus = status;
    return status;
}

}  // namespace

int16_t CreationStructureVide(const QString& fullName) {
    return CreateStructure(fullName, 0);
}

int16_t CreateNewStructure(const QString& fullName) {
    return CreateStructure(fullName, RecordManager::kCreateKeepExisting);
}

namespace {

// OuvertureFichierBTrieve, for a caller that may have just seen the file on disk: the look for it
// is not taken again (a file gone since gets the same status from the record manager's open).
bool OpenStationFile(int16_t base, int16_t fileNo, const QString& fullName, int32_t& dataLength,
                     int32_t station, int16_t openMode, bool seenOnDisk) {
    Lib_Public::EntryTraceScreen(kOpenLabel);
    if (OutOfRange(kOpenLabel,
                   base < 0 || base >= kDbBases || !IsFile(fileNo) || !IsStation(station))) {
        return false;
    }
    QByteArray positionBlock = BlankPositionBlock();
    if (!seenOnDisk && !Lib_Systeme::File_Exist(fullName, kOpenLabel, false) &&
        !Lib_Site::MaybeOnServer(fullName)) {
        Db.DbStatus = kFileNotFound;
    } else if (HasRecordBuffer(fileNo)) {
        QByteArray keyBuffer = KeyBufferOf(fullName);
        Db.DbStatus =
            CallOnRecordBuffer(fileNo, CallRecordManager, RecordManager::Op::Open, positionBlock,
                               dataLength, keyBuffer, openMode, kOpenLabel);
    }
    // A file number without a record buffer is never handed to the record manager: the status of
    // the previous call decides, as it always has for these numbers.
    if (Db.DbStatus == RecordManager::Status::Ok) {
        Db.DbSearchKeysKept[base][station][fileNo] =
            HasRecordBuffer(fileNo) &&
            KeepSearchKeys(base, fileNo, fullName, positionBlock, CallRecordManager);
        Db.DbPositionBlock[base][station][fileNo] = positionBlock;
        Db.DbDataLength[fileNo] = dataLength;
        return true;
    }
    PushHistory(base, FailedOpenLine(fileNo, fullName, station));
    // A full disk keeps every file of its folder closed: the user hears of it once, the log
    // names each file.
    if (Db.DbStatus == RecordManager::Status::DiskFull) {
        const QString folder = FolderOf(fullName);
        if (Db.DiskFullToldFolder.compare(folder, Qt::CaseInsensitive) == 0) {
            Lib_Public::TraceLog(
                base, -1, -1,
                QStringLiteral("Err: Database file not opened, its disk is full: ") + fullName);
            return false;
        }
        Lib_Data_BTrieve_2::ErreurBTrieve(base, fileNo, fullName, kOpenLabel);
        Db.DiskFullToldFolder = folder;
        return false;
    }
    Lib_Data_BTrieve_2::ErreurBTrieve(base, fileNo, fullName, kOpenLabel);
    return false;
}

}  // namespace

bool OuvertureFichierBTrieve(int16_t base, int16_t fileNo, const QString& fullName,
                             int32_t& dataLength, int32_t station, int16_t openMode) {
    return OpenStationFile(base, fileNo, fullName, dataLength, station, openMode, false);
}

bool FermetureFichierBTrieve(int16_t base, int16_t fileNo, const QString& fullName,
                             int32_t& dataLength, int32_t station) {
    Lib_Public::EntryTraceScreen(kCloseLabel);
    if (OutOfRange(kCloseLabel,
                   base < 0 || base >= kDbBases || !IsFile(fileNo) || !IsStation(station))) {
        return false;
    }
    QByteArray positionBlock = BlankPositionBlock();
    if (HasRecordBuffer(fileNo)) {
        QByteArray keyBuffer = KeyBufferOf(fullName);
        Db.DbStatus = CallOnRecordBuffer(fileNo, CallRecordManager, RecordManager::Op::Stop,
                                         positionBlock, dataLength, keyBuffer, 0, kCloseLabel);
    }
    if (Db.DbStatus == RecordManager::Status::Ok) {
        Db.DbPositionBlock[base][station][fileNo] = BlankPositionBlock();
        Db.DbSearchKeysKept[base][station][fileNo] = false;
        return true;
    }
    Lib_Data_BTrieve_2::ErreurBTrieve(base, fileNo, fullName, kCloseLabel);
    return false;
}

void FichierPervasiveOuvrir(int16_t base, int16_t firstStation, int16_t lastStation, int16_t fileNo,
                            int16_t openMode) {
    Lib_Public::EntryTraceScreen(kOpenRangeLabel);
    if (!ClampStations(kOpenRangeLabel, firstStation, lastStation)) return;
    if (OutOfRange(kOpenRangeLabel, base < 0 || base >= kDataFolders || !IsFile(fileNo))) return;
    InitStructureFichierBTR(fileNo, true);
    const QString folder = Lib_Public::CheckRep(Settings.ZoneDataFolder[base]);

    for (int16_t station = firstStation; station <= lastStation; ++station) {
        const QString fullName = folder + NomFichierBTR(fileNo, station - 1);
        Db.DbFileName[base][fileNo][station] = fullName;
        Db.DbFileOpen[base][station][fileNo] = false;
        Db.DbSearchKeysKept[base][station][fileNo] = false;
        Db.DbFileAwaitsServer[base][station][fileNo].reset();

        bool onDisk = false;
        bool found = FileFound(fullName, onDisk);
        if (!found && MayBeCreated(fileNo)) {
            Lib_Public::TraceLog(base, -1, -1,
                                 QStringLiteral("File: ") + fullName +
                                     QStringLiteral(" not found |Create empty structure"));
            CreationStructureVide(fullName);
            found = FileFound(fullName, onDisk);
        }
        // Any other missing file is passed over quietly: the database call refuses it later.
        if (!found) continue;

        int32_t dataLength = PreparedRecordLength();
        if (OpenStationFile(base, fileNo, fullName, dataLength, station, openMode, onDisk)) {
            Db.DbFileOpen[base][station][fileNo] = true;
            Db.DbOpenedFileList += fullName + QStringLiteral("::");
        } else if (Lib_Data_BTrieve_2::IsNetworkFailure(Db.DbStatus)) {
            // A server away now may be back for the file's first call (a program started while
            // it restarts): closed for good, the file would end the program at that call.
            Db.DbFileAwaitsServer[base][station][fileNo] = openMode;
        }
    }
}

bool OpenAgainOnServer(int16_t base, int32_t station, int16_t fileNo) {
    if (base < 0 || base >= kDbBases || !IsFile(fileNo) || !IsStation(station)) return false;
    std::optional<int16_t>& mode = Db.DbFileAwaitsServer[base][station][fileNo];
    if (!mode) return false;
    const QString fullName = Db.DbFileName[base][fileNo][station];
    int32_t dataLength = Db.FileTable[fileNo].RecordLength;
    if (!OpenStationFile(base, fileNo, fullName, dataLength, station, *mode, false)) {
        if (!Lib_Data_BTrieve_2::IsNetworkFailure(Db.DbStatus)) mode.reset();
        return false;
    }
    mode.reset();
    Db.DbFileOpen[base][station][fileNo] = true;
    Db.DbOpenedFileList += fullName + QStringLiteral("::");
    return true;
}

void FichierPervasiveFermer(int16_t base, int16_t firstStation, int16_t lastStation,
                            int16_t fileNo) {
    Lib_Public::EntryTraceScreen(kCloseRangeLabel);
    if (!ClampStations(kCloseRangeLabel, firstStation, lastStation)) return;
    if (OutOfRange(kCloseRangeLabel, base < 0 || base >= kDbBases || !IsFile(fileNo))) return;

    for (int16_t station = firstStation; station <= lastStation; ++station) {
        Db.DbFileAwaitsServer[base][station][fileNo].reset();
        if (!Db.DbFileOpen[base][station][fileNo]) continue;
        const QString fullName = Db.DbFileName[base][fileNo][station];
        int32_t dataLength = PreparedRecordLength();
        if (FermetureFichierBTrieve(base, fileNo, fullName, dataLength, station)) {
            Db.DbFileOpen[base][station][fileNo] = false;
        } else {
            Lib_Public::TraceLog(base, -1, -1, QStringLiteral("Unable to close: ") + fullName);
        }
    }
}

void PrefetchRange(const QString& folder, int16_t firstStation, int16_t lastStation,
                   std::span<const int16_t> fileNumbers) {
    // A test's record manager in place of the real one opens nothing ahead.
    if (FileRecordManager()) return;
    const QString dir = Lib_Public::CheckRep(folder);
    std::vector<std::string> names;
    for (const int16_t fileNo : fileNumbers) {
        // The opening hands the record manager only the files with a record buffer.
        if (!HasRecordBuffer(fileNo)) continue;
        for (int32_t station = std::max<int32_t>(firstStation, 1);
             station <= std::min<int32_t>(lastStation, kDbStations); ++station) {
            const QString name = Lib_Data_BTrieve_2::DefinedFileName(fileNo, int16_t(station - 1));
            if (name.isEmpty()) continue;
            names.emplace_back(KeyBufferOf(dir + name).constData());
        }
    }
    RecordManager::PrefetchOpen(names);
}

void EndPrefetch() {
    if (FileRecordManager()) return;
    RecordManager::EndPrefetch();
}

}  // namespace Lib_Data_BTrieve
