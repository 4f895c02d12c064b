// What the program knows about itself and the computer: the build moment and the version text
// made from it, the version of a program file, the operating-system text with the version code
// and 64-bit flag derived from it, and the system and special folders (in Windows form).
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace Lib_Systeme {

// The build moment, and the version text "yyyy.MMdd.hhmm" made from it.
QDateTime DateApplication();
QString VersionApplication();

// The moment that version numbers stand for: major is the year (2000 or more), minor the month
// and day as MMDD, revision the hour and minute as hhmm, out-of-range parts carrying into the
// next unit. Below 2000: description read as a date, else 1 January 2000 at 00:00.
QDateTime DateFromVersionNumbers(int32_t major, int32_t minor, int32_t revision,
                                 const QString& description);
// A moment as a version text: "2022.1220.1707".
QString VersionText(const QDateTime& moment);

// Sets LastFileVersion for the file (Windows form). Program files here carry no version
// resource, so it is always left empty.
void VersionFichier(const QString& file);
// The text of product version a.b.c.d as LastFileVersion shows it: "aa.bb.ddd" (c not shown).
QString ProductVersionText(int32_t a, int32_t b, int32_t c, int32_t d);

// The operating system's text ("Debian GNU/Linux 12 (bookworm), 64-bit (build 6.1.0-28-amd64)");
// sets WindowsVersionCode and Is64BitWindows.
QString GetOSDisplayString();

// The size the version record has always declared to the system's version call.
inline constexpr int32_t kOsVersionInfoSize = 148;

// Fills Program.OsVersionInfo: platform 2, version 10.0, the build made of the kernel's
// version numbers (6.1.119 gives 6001119); the size field stays as the caller set it.
void FillOsVersionInfo();

// The Windows and system folders, without a trailing backslash ("C:\Windows"): folders of the
// mapped drive C:.
QString GetWinDir();
QString GetWinSysDir();

// Shell folder numbers the program asks for.
namespace Csidl {
inline constexpr int32_t Startup = 7;
inline constexpr int32_t ProgramFiles = 38;
}  // namespace Csidl
// The special folder's path in Windows form, without a trailing backslash, or empty: Startup is
// the session's autostart folder ($XDG_CONFIG_HOME/autostart), ProgramFiles "C:\Program Files".
QString GetSpecialFolderLocation(int32_t csidl);

int32_t LOWORD(int32_t value);
int32_t HIWORD(int32_t value);

}  // namespace Lib_Systeme
