# Writes the build stamp source OUT: the moment of the build, to the minute ("yyyy-MM-ddTHH:mm",
# local time, or SOURCE_DATE_EPOCH when set), from which the program's version text is made.
# Run at every build; the file is rewritten only when the stamp changed, so a build within the
# same minute recompiles and relinks nothing. MOMENT, when given, stands for the clock.
#
#   cmake -DOUT=<file.cpp> [-DMOMENT=2024-05-17T09:04] -P build_stamp.cmake
if(NOT DEFINED OUT)
  message(FATAL_ERROR "build_stamp.cmake: OUT is not set")
endif()
if(NOT DEFINED MOMENT)
  string(TIMESTAMP MOMENT "%Y-%m-%dT%H:%M")
endif()

set(content "// Made by cmake/build_stamp.cmake at every build that changes the stamp.
#include \"system/build_stamp.h\"

const char* BuildStamp::Moment() {
    return \"${MOMENT}\";
}
")

if(EXISTS "${OUT}")
  file(READ "${OUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
