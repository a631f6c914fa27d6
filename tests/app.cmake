# Tests of the application shell: screen, timed effects, screen manager and
# the frame, on the headless backend.
qc_add_gtest(app_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/app/screen_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/app/timed_effects_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/app/screen_manager_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/app/repaint_test.cpp
    LIBS qc_ui qc_backend_headless)

qc_add_gtest(window_placement_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/window_placement_test.cpp
             LIBS qc_platform)

# The scenario runner, run on a probe program whose screen 0 logs its input,
# and once on the real quillcase-headless.
if(QC_TESTS)
    add_executable(quillcase-headless-probe 
                   ${CMAKE_CURRENT_LIST_DIR}/app/probe_program_screen.cpp)
    target_link_libraries(quillcase-headless-probe PRIVATE qc_ui qc_testing qc_backend_headless)
endif()
qc_add_gtest(scenario_runner_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app/scenario_runner_test.cpp
    LIBS qc_testing qc_backend_headless)
if(QC_TESTS)
    target_compile_definitions(scenario_runner_tests PRIVATE
        QC_PROBE_PROGRAM="$<TARGET_FILE:quillcase-headless-probe>"
        QC_HEADLESS_PROGRAM="$<TARGET_FILE:quillcase-headless>")
    add_dependencies(scenario_runner_tests quillcase-headless-probe quillcase-headless)
endif()

# The desktop program where no display exists. Leak checking is off: the
# process ends through exit(255) with its screens still registered.
if(QC_TESTS)
    add_test(NAME startup_failure
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/app/startup_failure_test.sh $<TARGET_FILE:quillcase>)
    set_tests_properties(startup_failure PROPERTIES LABELS unit ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The real program in an Xvfb window (label window: skipped in the
# sanitizer pass).
if(QC_TESTS)
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
    add_executable(send_close_request ${CMAKE_CURRENT_LIST_DIR}/app/send_close_request.cpp)
    target_link_libraries(send_close_request PRIVATE PkgConfig::X11)
    # 204 222: the "Ok" of the main screen's exit confirmation, which a
    # close request opens.
    add_test(NAME window_quillcase
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/app/window_test.sh $<TARGET_FILE:quillcase>
                     $<TARGET_FILE:send_close_request> 204 222)
    set_tests_properties(window_quillcase PROPERTIES LABELS window TIMEOUT 120)
endif()
