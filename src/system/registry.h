// The registry of the suite's programs, kept here in a file store of our own under KX7_ROOT:
// keys under the two root keys, values typed as text (1), expandable text (2) or 32-bit number
// (4). A read, like a write, makes its key (empty) when it is missing.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Systeme {

namespace RegRoot {
// By the system family of Program.OsVersionInfo: the local machine's root for 1, the current
// user's for 2 (this platform's), none for another.
inline constexpr int32_t Default = 0;
inline constexpr int32_t CurrentUser = int32_t(0x80000001u);
inline constexpr int32_t LocalMachine = int32_t(0x80000002u);
}  // namespace RegRoot

namespace RegType {
inline constexpr int32_t Text = 1;
inline constexpr int32_t ExpandText = 2;
inline constexpr int32_t Number = 4;
}  // namespace RegType

// Status 0 on success, 1010 for a refused argument, else the store's status (234: a value of a
// type that is not read as text; that of a write when a missing key could not be made). data
// receives the value read, or an empty text.
int32_t Reg_GetValue(int32_t root, const QString& key, const QString& valueName, QString& data);
int32_t Reg_SetValue(int32_t root, const QString& key, const QString& valueName,
                     const QString& data, int32_t type);

}  // namespace Lib_Systeme
