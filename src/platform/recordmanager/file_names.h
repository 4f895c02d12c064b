// File names as the callers give them: a Windows-form name in Windows-1252 bytes, ended by a
// zero byte (or by the key buffer's end), mapped onto this computer's file system.
#pragma once

#include <cstdint>
#include <string>

namespace RecordManager {

// The native path of the name in the key buffer. Returns 0, or 11 when there is no name.
int16_t NativeFileName(const uint8_t* keyBuffer, uint8_t keyLength, std::string& native);

// The one path of an existing file, whatever folder links or name cases led to it, so that
// every handle of the process on it shares one connection. The path itself when it cannot be
// resolved.
std::string CanonicalPath(const std::string& native);
// The file an Open of native opens: the canonical path of the regular file native names; empty
// when it names none.
std::string OpenedFilePath(const std::string& native);

// The folder a native path names its file in.
std::string FolderOf(const std::string& path);

}  // namespace RecordManager
