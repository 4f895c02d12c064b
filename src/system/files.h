// File primitives: copy a file (or a folder's "*.*"), delete one file, test whether a file exists
// and read its size, with the result codes and log lines of the shell file operations they
// replace. A copy or delete that fails for lack of memory restarts the program through the
// launcher.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Lib_Systeme {

// Option bits of a copy or delete request.
namespace FileOp {
inline constexpr int32_t Silent = 4;
inline constexpr int32_t NoConfirmation = 16;
inline constexpr int32_t FilesOnly = 128;
inline constexpr int32_t NoConfirmMkDir = 512;
inline constexpr int32_t NoErrorUi = 1024;
inline constexpr int32_t NoRecursion = 4096;
inline constexpr int32_t CopyDefault = 5764;
inline constexpr int32_t DeleteDefault = 1168;
}  // namespace FileOp

// Paths are in Windows form. owner: the window that would own a progress or error window (0:
// none); kept for the callers' sake, nothing is shown here.
bool File_Copy(const QString& source, const QString& target, int32_t options, intptr_t owner);
bool File_Delete(const QString& file, const QString& callerLabel, int32_t options, intptr_t owner);
bool File_Exist(const QString& name, const QString& callerLabel, bool sizeCheck);
int32_t TailleDuFichier(const QString& name);
QString LibSize(double size);

// The result code of the last File_Copy or File_Delete (0 success), for tests and callers that
// need more than the flag.
int32_t LastFileOpResult();

// The system's own words for an error number ("No space left on device"), as the log writes them:
// in English, whatever the locale or the translations the program loaded.
QString SystemErrorText(int err);
// A failure's reason as the log has it (SystemErrorText's words, and what the file layers add to
// them), for a box: the errors a technician meets at a station (a full disk or quota, a read-only
// file system, access refused, a missing folder or file) in French; other words stay as they are.
QString UserReason(const QString& reason);

// Free bytes on the file system that holds a folder (Windows form), which under a drive's folder
// may be another file system than the drive's own; a folder still to be made counts as the
// nearest level of it that exists. Nothing when no level on its drive or share can be read.
std::optional<double> FreeSpaceOfFolder(const QString& windowsFolder);

// Where FreeSpaceOfFolder reads the free bytes of the level it settled on (native path): the
// system's count for this program's user, which a file system's reserve for root can make 0
// while a program run as root still writes. Tests put their own; nullptr restores the system's.
// Returns the one replaced.
using FreeSpaceReader = std::optional<double> (*)(const QString& nativeFolder);
FreeSpaceReader SetFreeSpaceReader(FreeSpaceReader reader);

}  // namespace Lib_Systeme

// Free bytes on the drive whose root ("C:\") is given; 0 when it cannot be read.
double EspaceLibreDisque(const QString& driveRoot);
