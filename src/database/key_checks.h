// The key length check of the database call: a key shorter than the minimum of its file and key
// number is a programming fault of the caller; it is logged as an incident (and shown in a
// development run) and the call goes on unchanged.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Data_BTrieve {

// Reports key when it is shorter than the minimum length of key number keyNo of file fileNo.
// Transaction operations and files or keys without a minimum are not checked.
void BTrieveTestCle(int16_t op, const QString& key, int16_t keyNo, int16_t fileNo,
                    const QString& callerLabel);

}  // namespace Lib_Data_BTrieve
