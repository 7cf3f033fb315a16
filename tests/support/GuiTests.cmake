# How the GUI suites are built and registered: forced onto the offscreen platform and its one big screen, leak
# checks with no suppression.
include_guard(GLOBAL)

# The test main picks the offscreen platform and a runtime folder itself when they are unset, as discovery runs it
# without the test environment.
function(morvo_discover_gui_tests target)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${MORVO_TEST_SCREEN}")
endfunction()

# One in-process suite of the game's shell: its sources over the shared test main, recorders and frame fixture,
# warnings as errors, and its tests registered as above.
function(morvo_add_gui_suite target)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE morvo_app morvo_gui_test_support)
  morvo_warnings(${target})
  morvo_discover_gui_tests(${target})
endfunction()
