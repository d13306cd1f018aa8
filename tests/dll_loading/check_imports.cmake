# Fails, naming them, when a Windows module imports a library that is not in
# the allowed list, or delay-loads any library at all (a delay-loaded library
# is asked for by its bare name when first called). Run on the build host:
#
#   cmake -DOBJDUMP=<objdump> -DMODULE=<file> -DALLOWED=<a.dll,b.dll,...> -P check_imports.cmake
#
# The names compare without regard to case, as Windows compares them.

cmake_minimum_required(VERSION 3.25)

foreach(variable OBJDUMP MODULE ALLOWED)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "check_imports: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p -t "${MODULE}"
                OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "check_imports: ${OBJDUMP} -p -t ${MODULE} failed (${result}): ${errors}")
endif()

# Every module imports at least kernel32: no names means the dump was not
# understood, which must not pass as a clean table.
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "check_imports: no import table in the dump of ${MODULE}")
endif()

string(TOLOWER "${ALLOWED}" allowed)
string(REPLACE "," ";" allowed "${allowed}")
set(imported)
set(unexpected)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: *" "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  list(APPEND imported ${name})
  if(NOT name IN_LIST allowed)
    list(APPEND unexpected ${name})
  endif()
endforeach()

# Data directory entry 13, the delay import table's address and size, as
# linkers that follow Microsoft's format fill it in.
if(NOT dump MATCHES "Entry d ([0-9a-fA-F]+) ([0-9a-fA-F]+) Delay Import Directory")
  message(FATAL_ERROR "check_imports: no delay import entry in the dump of ${MODULE}")
endif()
if(NOT CMAKE_MATCH_2 MATCHES "^0+$")
  list(APPEND unexpected "a delay import table (size 0x${CMAKE_MATCH_2})")
endif()
# GNU ld links delay-import libraries made by dlltool without filling in that
# entry; only their descriptors in the symbol table show them. The build does
# not strip its modules, so a module without symbols hides them from this check.
if(dump MATCHES "no symbols" OR NOT dump MATCHES "SYMBOL TABLE:")
  message(FATAL_ERROR "check_imports: ${MODULE} has no symbol table, so delay imports "
                      "linked by GNU ld cannot be seen")
endif()
string(REGEX MATCHALL "__DELAY_IMPORT_DESCRIPTOR_[A-Za-z0-9_]+" descriptors "${dump}")
list(REMOVE_DUPLICATES descriptors)
foreach(descriptor IN LISTS descriptors)
  list(APPEND unexpected "a delay import (${descriptor})")
endforeach()

list(JOIN imported ", " imported_text)
if(unexpected)
  list(JOIN unexpected ", " unexpected_text)
  message(FATAL_ERROR "${MODULE} imports libraries that Windows may load from the program's "
                      "own folder: ${unexpected_text}\n(all imports: ${imported_text})")
endif()
message(STATUS "${MODULE} imports only system libraries: ${imported_text}")
