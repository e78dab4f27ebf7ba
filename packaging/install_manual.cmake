# Writes and installs the manual page at install time: its FILES section
# names the folders of the prefix being installed into, which
# `cmake --install --prefix` may choose after the build was configured.
# Run by the install rules with GYRE_MANUAL_IN, GYRE_MAN_DIR,
# GYRE_DATA_SUBDIR, GYRE_GAME_SUBDIR, GYRE_RELEASE_DATE, PROJECT_VERSION and
# GZIP_PROGRAM set.
foreach(kind DATA GAME)
  if(IS_ABSOLUTE "${GYRE_${kind}_SUBDIR}")
    set(GYRE_FULL_${kind}_DIR "${GYRE_${kind}_SUBDIR}")
  else()
    set(GYRE_FULL_${kind}_DIR "${CMAKE_INSTALL_PREFIX}/${GYRE_${kind}_SUBDIR}")
  endif()
endforeach()
# Written in a folder of its own under the temporary folder, not in the
# build tree, where an install as root would leave a file that root owns.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp "$ENV{TMPDIR}")
else()
  set(temp /tmp)
endif()
string(RANDOM LENGTH 12 unique)
set(work "${temp}/gyrelance-manual-${unique}")
set(page "${work}/gyrelance.6")
configure_file("${GYRE_MANUAL_IN}" "${page}" @ONLY)
# Without a time stamp in the gzip header, so that two installs give the
# same bytes.
execute_process(COMMAND "${GZIP_PROGRAM}" -9 -n -f -k "${page}"
  COMMAND_ERROR_IS_FATAL ANY)
if(IS_ABSOLUTE "${GYRE_MAN_DIR}")
  set(man_dir "${GYRE_MAN_DIR}/man6")
else()
  set(man_dir "${CMAKE_INSTALL_PREFIX}/${GYRE_MAN_DIR}/man6")
endif()
file(INSTALL DESTINATION "${man_dir}" TYPE FILE FILES "${page}.gz"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${work}")
