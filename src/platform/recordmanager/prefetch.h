// Files opened ahead of their Open calls (btrcall.h's PrefetchOpen): a worker thread opens them
// one after another while the program does other work, and the Open of one of them takes the
// connection the worker made, once the file is seen to be the one the worker opened. Called only
// under BTRCALL's lock; the worker itself touches nothing but its own list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/recordmanager/open_file.h"

namespace RecordManager {

// Starts opening the files of these native names, in this order; a prefetch still running is
// ended first.
void StartPrefetch(std::vector<std::string> nativeNames);

// The file opened ahead for the Open of native (as NativeFileName gives it), now at canonical path
// and asked with this access: waits for the worker to be done with it. Null when there is none
// to use (never asked, its opening failed, or the file is not the one opened then): the caller
// opens the file itself, and gets the reason of any failure from its own open.
std::shared_ptr<OpenFile> TakePrefetched(const std::string& native, const std::string& path,
                                         bool writable);

// Stops the worker and closes the files no Open took. Nothing to do when none runs.
void EndPrefetchNow();

}  // namespace RecordManager
