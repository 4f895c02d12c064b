// The operations on files kept on a database server, as BTRCALL's operations hand them over once
// the file's name (or its handle) says the file lives there.
#pragma once

#include <cstdint>

#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/server_shares.h"

namespace RecordManager {

struct Handle;

int16_t ServerOpen(const ServerTarget& target, CallArgs& call);
int16_t ServerCreate(const ServerTarget& target, CallArgs& call);
int16_t ServerRecordOperation(int16_t operation, CallArgs& call, Cursor& cursor, Handle& handle);

}  // namespace RecordManager
