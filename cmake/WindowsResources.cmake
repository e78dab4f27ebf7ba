# The resources every Windows program of ours carries, compiled by windres:
# the fish icon drawn by a host build (GYRE_WINDOWS_ICON), version details
# from the project's one version, and the application manifest.
#   gyre_add_windows_resources(TARGET FILE_NAME DESCRIPTION)
set(GYRE_WINDOWS_ICON "" CACHE FILEPATH
  "the programs' .ico, drawn by a host build of the art generator (its icons/gyrelance.ico)")

function(gyre_add_windows_resources target file_name description)
  if(NOT EXISTS "${GYRE_WINDOWS_ICON}")
    message(FATAL_ERROR "GYRE_WINDOWS_ICON must name the .ico a host build draws "
      "(cmake --build HOST --target game_icons; then HOST/icons/gyrelance.ico), not '${GYRE_WINDOWS_ICON}'")
  endif()
  set(GYRE_RC_FILE_NAME ${file_name})
  get_filename_component(GYRE_RC_INTERNAL_NAME ${file_name} NAME_WE)
  set(GYRE_RC_DESCRIPTION "${description}")
  set(GYRE_RC_ICON "${GYRE_WINDOWS_ICON}")
  set(GYRE_RC_MANIFEST ${CMAKE_BINARY_DIR}/program.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32/program.manifest.in ${GYRE_RC_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the icon and manifest itself; a new drawing relinks.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${GYRE_WINDOWS_ICON};${GYRE_RC_MANIFEST};${CMAKE_SOURCE_DIR}/platform/win32/program_resources_win32.h")
endfunction()
