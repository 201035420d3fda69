# Helpers that every folder uses to add its tests (docs/ARCHITECTURE.md, "Adding a test").

# qx_add_native_test(name SOURCES... LIBS...)   portable code, native build only
# qx_add_windows_test(name SOURCES... LIBS... [LOCK resource] [FIXTURES fixture] [DEPENDS targets])
#                                               GoogleTest under wine, Windows builds only
# FIXTURES: ctest fixtures the tests need (e.g. device_audio_driver, the installed stand-in driver).
# LOCK: tests that share state under wine (the prefix's registry, the desktop and its foreground,
# the simulated mixer's file, the stand-in driver) take LOCK wine_state, so that ctest -j never
# runs two of them at once. One name only: discovered tests cannot carry a list of locks.
function(qx_add_gtest name)
  cmake_parse_arguments(A "" "TIMEOUT;LOCK;FIXTURES" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main)
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  if(TARGET wine-keeper)
    add_dependencies(${name} wine-keeper)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 60)
  endif()
  # The runner's watchdog ends a hang a little before ctest would, so its message is seen.
  math(EXPR watchdog "${A_TIMEOUT} - 10")
  set(props TIMEOUT ${A_TIMEOUT} ENVIRONMENT "WINE_RUN_WATCHDOG=${watchdog}")
  if(A_LOCK)
    list(APPEND props RESOURCE_LOCK ${A_LOCK})
  endif()
  if(A_FIXTURES)
    list(APPEND props FIXTURES_REQUIRED "${A_FIXTURES}")
  endif()
  # The first run in a fresh prefix takes seconds under wine: raise the 5 s default.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 180 DISCOVERY_MODE POST_BUILD PROPERTIES ${props})
endfunction()

function(qx_add_native_test name)
  if(NOT WIN32)
    qx_add_gtest(${name} ${ARGN})
  endif()
endfunction()

function(qx_add_windows_test name)
  if(WIN32)
    qx_add_gtest(${name} ${ARGN})
  endif()
endfunction()

# qx_add_e2e_test(name SCRIPT script.sh [TIMEOUT s] [AUDIO_DRIVER] [DPI n] [ARGS ...])
# A shell script that starts the real programs under wine and observes them from outside. It
# gets the build directory as $1; exit 77 means skipped (no display). tests/e2e/isolated.sh runs
# it on an X display and in a wine prefix of its own (a copy of the template that the fixture
# e2e_prefix made), so end-to-end tests run side by side and share no state; each counts as two
# processors for ctest -j. AUDIO_DRIVER: the script starts once the stand-in audio driver of its
# prefix shows the mixer. DPI: the prefix runs at that DPI on a larger desktop (isolated.sh --dpi).
function(qx_add_e2e_test name)
  cmake_parse_arguments(A "AUDIO_DRIVER" "SCRIPT;TIMEOUT;DPI" "ARGS" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  math(EXPR watchdog "${A_TIMEOUT} - 10")
  set(options)
  if(A_AUDIO_DRIVER)
    set(options --audio-driver)
  endif()
  if(A_DPI)
    list(APPEND options --dpi ${A_DPI})
  endif()
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/isolated.sh ${name} ${options} ${A_SCRIPT}
                                ${CMAKE_BINARY_DIR} ${A_ARGS})
  # COST: without the timings of an earlier run, ctest starts the longest tests first.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${A_TIMEOUT} PROCESSORS 2 COST ${A_TIMEOUT}
                       FIXTURES_REQUIRED e2e_prefix
                       ENVIRONMENT "QX_WINE_PREFIX=${QX_WINE_PREFIX};QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};WINE_RUN_WATCHDOG=${watchdog}")
endfunction()
