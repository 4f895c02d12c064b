# Writes the build stamp source OUT, from which the program's version text is made: the moment, to
# the minute ("yyyy-MM-ddTHH:mm", local time), of the newest change among the program's sources
# (every file under the folders of INPUTS, and the files it names), or SOURCE_DATE_EPOCH when set,
# or the clock when no input is given. The stamp thus moves on when the program changes and not
# when time passes. Run at every build; the file is rewritten only when the stamp changed, so a
# build of an unchanged tree recompiles and relinks nothing. MOMENT, when given, stands for it all.
#
#   cmake -DOUT=<file.cpp> [-DINPUTS=<folder or file>;...] [-DMOMENT=2024-05-17T09:04]
#         -P build_stamp.cmake
if(NOT DEFINED OUT)
  message(FATAL_ERROR "build_stamp.cmake: OUT is not set")
endif()
if(NOT DEFINED MOMENT AND DEFINED INPUTS AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(files "")
  foreach(input IN LISTS INPUTS)
    if(IS_DIRECTORY "${input}")
      file(GLOB_RECURSE found LIST_DIRECTORIES false "${input}/*")
      list(APPEND files ${found})
    elseif(EXISTS "${input}")
      list(APPEND files "${input}")
    endif()
  endforeach()
  # The local times compare as texts; seconds keep the newest of one minute the newest.
  set(newest "")
  foreach(file IN LISTS files)
    file(TIMESTAMP "${file}" changed "%Y-%m-%dT%H:%M:%S")
    if(changed STRGREATER newest)
      set(newest "${changed}")
    endif()
  endforeach()
  if(newest)
    string(SUBSTRING "${newest}" 0 16 MOMENT)
  endif()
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
