// The record manager's operations behind BTRCALL, one function per kind of operation. Each
// takes the call's buffers as BTRCALL received them and returns the status.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace RecordManager {

class OpenFile;

struct CallArgs {
    char* positionBlock;
    uint8_t* data;
    uint32_t* dataLength;
    uint8_t* key;
    uint8_t keyLength;
    int16_t keyNumber;
};

// Statuses that only the record operations give, by their published numbers.
namespace RecordStatus {
inline constexpr int16_t KeyNotModifiable = 10;
inline constexpr int16_t KeyBufferTooShort = 21;
}  // namespace RecordStatus

// Open mode (key number of Open) that refuses writes through the handle.
inline constexpr int16_t kOpenReadOnly = -2;

int16_t OpenOperation(CallArgs& call);
int16_t CloseOperation(CallArgs& call);
int16_t CreateOperation(CallArgs& call);
int16_t StopOperation();

// The connection to the file at path (canonical), named native by the caller: the one this
// process holds on it, one opened ahead, or a new one, remembered for the next open. 0 or the
// open's status.
int16_t ConnectionTo(const std::string& native, const std::string& path,
                     std::shared_ptr<OpenFile>& file);

// Insert, update, delete and the reads (operations 2 to 13).
int16_t RecordOperation(int16_t operation, CallArgs& call);

// Begin (19, 1019), end (20) and abort (21).
int16_t TransactionOperation(int16_t operation);

}  // namespace RecordManager
