// The moment of the program's newest source change, stamped by the build system
// (cmake/build_stamp.cmake), so that the version follows the program even when nothing else of the
// services was recompiled.
#pragma once

namespace BuildStamp {

// "yyyy-MM-ddTHH:mm".
const char* Moment();

}  // namespace BuildStamp
