# Lays the password store into a program folder that has none.
#
#   cmake -DCLI=<vellora-cli> -DSTORE=<folder>/unins000.dll -DPASSWORD=<text> -P InstallPasswordStore.cmake
#
# The password is stored as the change-password window would store it: letters
# a..z capitalised, blanks around removed, scrambled by `vellora-cli crypt
# encode` (the program's own scrambler). An existing store is never touched:
# it may hold a password the user has changed.
if(EXISTS "${STORE}")
  return()
endif()

string(TOUPPER "${PASSWORD}" stored)
string(STRIP "${stored}" stored)
if(stored STREQUAL "")
  message(FATAL_ERROR "VELLORA_INITIAL_PASSWORD is empty: no password could ever open the program.")
endif()

execute_process(COMMAND "${CLI}" crypt encode "${stored}"
                OUTPUT_VARIABLE scrambled
                RESULT_VARIABLE result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR scrambled STREQUAL "")
  message(FATAL_ERROR "Cannot scramble the initial password (vellora-cli exited with ${result}).")
endif()

file(WRITE "${STORE}" "[Accesso]\nValore=${scrambled}\n")
message(STATUS "Password store written: ${STORE}")
