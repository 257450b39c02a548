# SPDX-License-Identifier: MIT
# Runs a Qt Test program's test functions but those named in WITHOUT (separated by commas), which
# run as a test of their own. Qt Test can be told which functions to run, not which to leave out,
# so the program is asked for its list first; a left-out name it does not list is an error, so
# that a renamed check cannot drop out of both tests unseen.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" -functions
    OUTPUT_VARIABLE listed ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -functions: ${status}")
endif()
string(REPLACE "," ";" without "${WITHOUT}")
string(REGEX REPLACE "\\(\\)" "" listed "${listed}")
string(REGEX REPLACE "[\r\n]+" ";" listed "${listed}")
foreach(function IN LISTS without)
    if(NOT function IN_LIST listed)
        message(FATAL_ERROR "${PROGRAM} has no test function ${function}")
    endif()
endforeach()
set(functions)
foreach(function IN LISTS listed)
    if(function AND NOT function IN_LIST without)
        list(APPEND functions "${function}")
    endif()
endforeach()
execute_process(COMMAND "${PROGRAM}" ${functions} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM}: ${status}")
endif()
