# nolv-cli starts without Qt: the program does not link Qt, and a plain command
# loads no Qt library at all; a command that needs MIDI ports loads the Qt part
# (nolv-cli-qt.so) and Qt with it.
#   cmake -DCLI=.../nolv-cli -DREADELF=... -DSCRATCH=... -P check_cli_without_qt.cmake

execute_process(COMMAND ${READELF} -d ${CLI} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${CLI} failed (${rc})")
endif()
if(dynamic MATCHES "libQt6")
  message(SEND_ERROR "nolv-cli links Qt:\n${dynamic}")
endif()

# The libraries a run loads, as the dynamic loader reports them.
function(loaded_libraries out)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs LD_DEBUG_OUTPUT=${SCRATCH}/ld ${CLI} ${ARGN}
                  OUTPUT_QUIET ERROR_QUIET)
  file(GLOB logs ${SCRATCH}/ld*)
  set(all "")
  foreach(log IN LISTS logs)
    file(READ ${log} text)
    string(APPEND all "${text}")
  endforeach()
  if(all STREQUAL "")
    message(FATAL_ERROR "the dynamic loader reported nothing for nolv-cli ${ARGN}")
  endif()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

foreach(command "setting;1;0=10;part1=on" "table;insertion" "decode;F0 41 10 42 12 40 00 7F 00 41 F7" "gs;--json"
                "--help")
  loaded_libraries(libs ${command})
  if(libs MATCHES "libQt6")
    string(REPLACE ";" " " shown "${command}")
    message(SEND_ERROR "nolv-cli ${shown} loads Qt")
  endif()
endforeach()

loaded_libraries(libs ports)
if(NOT libs MATCHES "nolv-cli-qt.so" OR NOT libs MATCHES "libQt6Core")
  message(SEND_ERROR "nolv-cli ports does not load its Qt part and Qt")
endif()
