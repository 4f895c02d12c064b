// The moment of the build, stamped by the build system at every build (cmake/build_stamp.cmake),
// so that the version follows the build even when nothing else of the services was recompiled.
#pragma once

namespace BuildStamp {

// "yyyy-MM-ddTHH:mm".
const char* Moment();

}  // namespace BuildStamp
