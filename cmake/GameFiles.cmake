# The names of the game's pictures and sounds, one a line in
# game/picture_files.txt and game/sound_files.txt: the one list the program,
# the generators, the scripts and the tests share. Included by the top
# CMakeLists.txt, it sets GYRE_PICTURE_FILES and GYRE_SOUND_FILES and writes
# each list as C++ reads it (one quoted name and a comma a line) to
# GYRE_GENERATED_DIR/game/picture_files.inc and sound_files.inc, which
# game/game_files.h includes and counts against its enums. A build without
# CMake writes them by running this file:
#   cmake -DGYRE_GENERATED_DIR=DIR -P cmake/GameFiles.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
get_filename_component(gyre_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT GYRE_GENERATED_DIR)
  message(FATAL_ERROR "GYRE_GENERATED_DIR: where to write game/picture_files.inc and sound_files.inc")
endif()

function(gyre_read_names name extension out)
  set(list_file ${gyre_root}/game/${name}.txt)
  file(STRINGS ${list_file} lines)
  set(names)
  set(quoted "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[a-z_]+\\.${extension}$")
      message(FATAL_ERROR "${list_file}: not a .${extension} name of lower-case letters and _: '${line}'")
    endif()
    if(line IN_LIST names)
      message(FATAL_ERROR "${list_file}: ${line} stands twice")
    endif()
    list(APPEND names ${line})
    string(APPEND quoted "\"${line}\",\n")
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${list_file}: no names")
  endif()
  # Written only when changed, so that a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${GYRE_GENERATED_DIR}/game/${name}.inc CONTENT "${quoted}" @ONLY)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
gyre_read_names(picture_files bmp GYRE_PICTURE_FILES)
gyre_read_names(sound_files wav GYRE_SOUND_FILES)
