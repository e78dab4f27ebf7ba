# The names of the game's pictures and sounds, from game/picture_files.txt
# and game/sound_files.txt (one quoted name and a comma a line), the one list
# the program, the generators and the tests share: GYRE_PICTURE_FILES and
# GYRE_SOUND_FILES.
function(gyre_read_names list_file extension count out)
  file(STRINGS ${list_file} lines)
  set(names)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\"([a-z_]+\\.${extension})\",$")
      message(FATAL_ERROR "${list_file}: not a quoted .${extension} name and a comma: '${line}'")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  list(LENGTH names found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${list_file}: ${found} names, not ${count}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
gyre_read_names(${CMAKE_SOURCE_DIR}/game/picture_files.txt bmp 11 GYRE_PICTURE_FILES)
gyre_read_names(${CMAKE_SOURCE_DIR}/game/sound_files.txt wav 5 GYRE_SOUND_FILES)
