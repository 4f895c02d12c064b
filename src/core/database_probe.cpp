// The database file probe of database_probe.h, on the record manager's own open, so that a file
// is judged by the engine that will have to read it.
#include "core/database_probe.h"

#include <cstdint>

#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "system/files.h"

namespace Lib_Site {
namespace {

namespace Status = RecordManager::Status;

constexpr int16_t kReadOnlyMode = -2;

// The name as the record manager takes it: in the 255-byte key buffer, with its ending zero.
// Empty when it does not fit.
QByteArray KeyBufferOf(const QString& path) {
    QByteArray name = Cp1252::Encode(path);
    if (name.size() >= RecordManager::kMaxKeyLength) return {};
    name.append('\0');
    return name;
}

// The open status of the file; a file that opens is closed again at once.
int16_t OpenStatus(const QString& path) {
    QByteArray name = KeyBufferOf(path);
    if (name.isEmpty()) return Status::InvalidFileName;
    char block[RecordManager::kPositionBlockSize] = {};
    uint32_t length = 0;
    const int16_t status = RecordManager::BTRCALL(RecordManager::Op::Open, block, nullptr, &length,
                                                  name.data(), uint8_t(name.size()), kReadOnlyMode);
    if (status == Status::Ok) {
        RecordManager::BTRCALL(RecordManager::Op::Close, block, nullptr, &length, nullptr, 0, 0);
    }
    return status;
}

}  // namespace

DatabaseFile::Kind KindOfOpenStatus(int16_t status) {
    switch (status) {
        case Status::FileNotFound: return DatabaseFile::Missing;
        case Status::RecordManagerInactive: return DatabaseFile::EngineMissing;
        case Status::DiskFull: return DatabaseFile::DiskFull;
        case Status::RecordInUse:
        case Status::FileInUse:
        case Status::LockError: return DatabaseFile::Locked;
        case Status::AccessDenied: return DatabaseFile::AccessDenied;
        default: return DatabaseFile::Damaged;
    }
}

bool MaybeOnServer(const QString& path) {
    QByteArray name = KeyBufferOf(path);
    return !name.isEmpty() && RecordManager::ServerFileStatus(name.data(), uint8_t(name.size())) !=
                                  Status::FileNotFound;
}

DatabaseFile ProbeDatabaseFile(const QString& path, const QString& callerLabel) {
    if (!Lib_Systeme::File_Exist(path, callerLabel, true) && !MaybeOnServer(path)) {
        const bool empty = Lib_Systeme::File_Exist(path, callerLabel, false);
        return {DatabaseFile::Missing, empty ? QStringLiteral("empty file") : QString()};
    }
    const int16_t status = OpenStatus(path);
    if (status == Status::Ok) return {DatabaseFile::Usable, {}};
    return {KindOfOpenStatus(status), QStringLiteral("status %1").arg(status)};
}

}  // namespace Lib_Site
