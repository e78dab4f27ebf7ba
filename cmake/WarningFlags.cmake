# GYRE_WARNING_FLAGS: the lines of cmake/warning_flags.txt that are flags.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/warning_flags.txt GYRE_WARNING_FLAGS REGEX "^-")
if(NOT GYRE_WARNING_FLAGS)
  message(FATAL_ERROR "no warning flags in ${CMAKE_CURRENT_LIST_DIR}/warning_flags.txt")
endif()
