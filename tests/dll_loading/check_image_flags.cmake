# Fails, naming them, when the executable's header lacks a flag the program
# rests on. Run on the build host:
#
#   cmake -DOBJDUMP=<objdump> -DMODULE=<file> -P check_image_flags.cmake
#
# - Large address aware (file header characteristic 0x0020): a 32-bit process
#   under a 64-bit Windows gets 4 GB of address space instead of 2.
# - Terminal-server aware (optional header DLL characteristic 0x8000): without
#   it a terminal server gives the program a per-user Windows folder, which
#   the user can write to, from GetWindowsDirectory, and merges per-user copies
#   of system .ini files and registry keys into what it reads.

cmake_minimum_required(VERSION 3.25)

foreach(variable OBJDUMP MODULE)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "check_image_flags: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
                OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "check_image_flags: ${OBJDUMP} -p ${MODULE} failed (${result}): ${errors}")
endif()

# "Characteristics 0x106" (file header) and "DllCharacteristics 00000140"
# (optional header), as objdump prints them; read as numbers, not as the words
# objdump adds.
if(NOT dump MATCHES "(^|\n)Characteristics[ \t]+0x([0-9a-fA-F]+)")
  message(FATAL_ERROR "check_image_flags: no file header characteristics in the dump of ${MODULE}")
endif()
set(characteristics "0x${CMAKE_MATCH_2}")
if(NOT dump MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)")
  message(FATAL_ERROR "check_image_flags: no DLL characteristics in the dump of ${MODULE}")
endif()
set(dll_characteristics "0x${CMAKE_MATCH_1}")

set(missing)
math(EXPR large_address_aware "${characteristics} & 0x0020")
if(large_address_aware EQUAL 0)
  list(APPEND missing "large address aware (characteristics ${characteristics})")
endif()
math(EXPR terminal_server_aware "${dll_characteristics} & 0x8000")
if(terminal_server_aware EQUAL 0)
  list(APPEND missing "terminal-server aware (DLL characteristics ${dll_characteristics})")
endif()

if(missing)
  list(JOIN missing ", " missing_text)
  message(FATAL_ERROR "${MODULE} is not marked: ${missing_text}")
endif()
message(STATUS "${MODULE} is large address aware and terminal-server aware")
