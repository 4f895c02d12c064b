// What the program knows about itself and the computer: the build moment and the version text
// made from it, the version of a program file, the operating-system text with the version code
// and 64-bit flag derived from it, and the system and special folders (in Windows form).
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// The product version of the file last read by Lib_Systeme::VersionFichier ("07.01.025"), or
// empty when that file has no version.
extern QString LastFileVersion;
// The code of the operating system's version (10 on this platform once determined; 0 before).
extern int32_t WindowsVersionCode;
// True on a 64-bit system, once determined.
extern bool Is64BitWindows;

namespace Lib_Systeme {

// The build moment, and the version text "yyyy.MMdd.hhmm" made from it.
QDateTime DateApplication();
QString VersionApplication();

// Sets LastFileVersion for the file (Windows form).
void VersionFichier(const QString& file);

// The operating system's text ("Debian GNU/Linux 12 (bookworm), 64-bit (build 6.1.0-28-amd64)");
// sets WindowsVersionCode and Is64BitWindows.
QString GetOSDisplayString();

// Fills OsVersionInfo (app_state.h) from the operating system.
void FillOsVersionInfo();

// The Windows and system folders, without a trailing backslash ("C:\Windows").
QString GetWinDir();
QString GetWinSysDir();

// Shell folder numbers the program asks for.
namespace Csidl {
inline constexpr int32_t Startup = 7;
inline constexpr int32_t ProgramFiles = 38;
}  // namespace Csidl
// The special folder's path in Windows form, without a trailing backslash, or empty.
QString GetSpecialFolderLocation(int32_t csidl);

int32_t LOWORD(int32_t value);
int32_t HIWORD(int32_t value);

}  // namespace Lib_Systeme
