// A look into the station database that changes nothing: whether a file holds a record of a key,
// for code that runs from events (the reception of a datagram), where a database call would work
// on the call block, the record buffer and the position of a walk in progress, and could wait or
// report with events running.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Data_BTrieve {

enum class KeyPresence { Held, NotHeld, Unknown };

// Whether file fileNo of base at station holds a record whose key keyNo equals key (as the record
// manager compares it). Unknown when that cannot be told at once: a call is in progress, the file
// is not open, its database server does not answer at once (RecordManager::AnswerAtOnceScope), or
// the record manager answers anything but found or not found. The look writes no history line and
// never retries, waits or reports; the call block and the file's record buffer, data length and
// position are as they were.
KeyPresence LookUpKey(int16_t base, int16_t station, int16_t fileNo, int16_t keyNo,
                      const QString& key);

}  // namespace Lib_Data_BTrieve
