// The registry of the suite's programs, kept here in a file store of our own under KX7_ROOT:
// keys under the two root keys, values typed as text (1), expandable text (2) or 32-bit number
// (4). Reading never creates a key.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Systeme {

namespace RegRoot {
inline constexpr int32_t Default = 0;  // the current user's root on this platform
inline constexpr int32_t CurrentUser = int32_t(0x80000001u);
inline constexpr int32_t LocalMachine = int32_t(0x80000002u);
}  // namespace RegRoot

namespace RegType {
inline constexpr int32_t Text = 1;
inline constexpr int32_t ExpandText = 2;
inline constexpr int32_t Number = 4;
}  // namespace RegType

// Status 0 on success, 1010 for a refused argument, else the store's status (234: a value of a
// type that is not read as text). data receives the value read, or an empty text.
int32_t Reg_GetValue(int32_t root, const QString& key, const QString& valueName, QString& data);
int32_t Reg_SetValue(int32_t root, const QString& key, const QString& valueName,
                     const QString& data, int32_t type);

}  // namespace Lib_Systeme
