# The servers and builds that groups of tests share, as ctest fixtures: a
# setup test starts or builds it, a cleanup test stops it, and ctest runs
# them around whichever of the tests that need them -R, -E or -L chooses.
# A server lives under a keeper that stops it when the ctest that started it
# ends, however it ends (scripts/test_session.sh).
#
#   Display       a private Xvfb; a test run through GYRE_IN_DISPLAY has its
#                 DISPLAY, as has every GoogleTest case labelled display
#   WineSession   (the cross-build) a private Xvfb and a warm Wine server in
#                 that prefix, for the many short cross-built tests
#   PictureTable  (the cross-build) what the host build shows of each picture
#   WindowsBuild  the Windows cross-build (the windows preset) and its Wine
#                 prefix (GYRE_WINE_PREFIX)
#   Page          the web page, the minimal page and the browser tests' tools
#   FuzzerBuild   the picture fuzzer (the fuzz preset)
#
# GYRE_TEST_LAUNCHER runs a command that ends with the test run however it
# ends; GYRE_IN_DISPLAY does so on the Display fixture's server.
find_program(GYRE_BASH bash REQUIRED)
set(GYRE_TEST_SESSION ${GYRE_BASH} ${CMAKE_SOURCE_DIR}/scripts/test_session.sh)
set(GYRE_TEST_LAUNCHER ${GYRE_TEST_SESSION} run -)
set(GYRE_IN_DISPLAY ${GYRE_TEST_SESSION} run Display)
# Temporary folders live under one folder that each run of ./test.sh clears
# (the test presets' TMPDIR).
file(MAKE_DIRECTORY ${CMAKE_SOURCE_DIR}/build/tmp)

# gyre_session_fixture(NAME KIND [REQUIRES fixture...]): NAME.Start and
# NAME.Stop around the tests that require NAME.
function(gyre_session_fixture name kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "REQUIRES")
  add_test(NAME ${name}.Start COMMAND ${GYRE_TEST_SESSION} start ${name} ${kind})
  add_test(NAME ${name}.Stop COMMAND ${GYRE_TEST_SESSION} stop ${name})
  set_tests_properties(${name}.Start PROPERTIES FIXTURES_SETUP ${name} LABELS session TIMEOUT 120)
  set_tests_properties(${name}.Stop PROPERTIES FIXTURES_CLEANUP ${name} LABELS session TIMEOUT 60)
  if(arg_REQUIRES)
    set_tests_properties(${name}.Start PROPERTIES FIXTURES_REQUIRED "${arg_REQUIRES}")
  endif()
endfunction()

# gyre_build_fixture(NAME FIXTURE COMMAND...): a build as the setup of
# FIXTURE, run alone so that it has the machine's cores.
function(gyre_build_fixture name fixture)
  add_test(NAME ${name} COMMAND ${GYRE_TEST_LAUNCHER} ${ARGN} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${fixture} LABELS build RUN_SERIAL TRUE
    TIMEOUT 1800)
endfunction()

if(CMAKE_CROSSCOMPILING AND WIN32)
  # The cross-built tests run under Wine (scripts/wine_run.sh), every one in
  # the warm Wine server of one session, and the picture table's test reads
  # what the host build (GYRE_HOST_BUILD) shows.
  set(GYRE_HOST_BUILD ${CMAKE_SOURCE_DIR}/build/test CACHE PATH
    "the host test build whose make_picture_table the Windows tests compare with")
  # The windows test preset names the prefix (WINEPREFIX), the table
  # (GYRE_PICTURE_TABLE) and the session (GYRE_WINE_SESSION) to every test.
  # The prefix is made with the build: ctest lists the tests' cases under
  # Wine before any fixture runs.
  add_custom_target(wine_prefix ALL COMMAND ${GYRE_BASH} ${CMAKE_SOURCE_DIR}/scripts/wine_prefix.sh
    ${CMAKE_BINARY_DIR}/wine-prefix VERBATIM)
  add_test(NAME PictureTable COMMAND ${GYRE_BASH} -c "rm -rf \"$1\" && mkdir -p \"$1\" && \"$2\" \"$1\""
    - ${CMAKE_BINARY_DIR}/picture-table ${GYRE_HOST_BUILD}/tests/platform/make_picture_table)
  set_tests_properties(PictureTable PROPERTIES FIXTURES_SETUP PictureTable LABELS session TIMEOUT 120)
  gyre_session_fixture(WineSession wine REQUIRES PictureTable)
  # Every cross-built test needs the session; the tests' folders need not
  # name it.
  function(gtest_discover_tests)
    _gtest_discover_tests(${ARGV} PROPERTIES FIXTURES_REQUIRED WineSession)
  endfunction()
elseif(GYRE_PLATFORM STREQUAL "sdl" AND NOT CMAKE_CROSSCOMPILING AND UNIX)
  gyre_session_fixture(Display display)
  # A test labelled display runs on the Display fixture's server.
  function(gtest_discover_tests target)
    if("display" IN_LIST ARGN)
      set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${GYRE_IN_DISPLAY})
      _gtest_discover_tests(${target} ${ARGN} PROPERTIES FIXTURES_REQUIRED Display)
    else()
      _gtest_discover_tests(${target} ${ARGN})
    endif()
  endfunction()
  if(GYRE_MATRIX)
    set(GYRE_WINDOWS_BUILD ${CMAKE_SOURCE_DIR}/build/windows CACHE PATH
      "the Windows cross-build (the windows preset) the Wine tests drive")
    set(GYRE_WINE_PREFIX ${GYRE_WINDOWS_BUILD}/wine-prefix)
    gyre_build_fixture(Build.Windows WindowsBuild ${GYRE_BASH} scripts/test_build.sh windows)
    gyre_build_fixture(Build.Page Page ${GYRE_BASH} scripts/test_web.sh)
    gyre_build_fixture(Build.Fuzzer FuzzerBuild ${GYRE_BASH} scripts/test_build.sh fuzz)
  endif()
endif()
