# Tests of the main screen: the pencil engine on small fixtures, and whole
# sessions of the screen on the headless backend.
qc_add_gtest(pencil_engine_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/pencil_engine_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/drawing/allocation_count.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
qc_add_gtest(code_attempts_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/code_attempts_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
qc_add_gtest(autosave_schedule_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/autosave_schedule_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
qc_add_gtest(command_table_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/command_table_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
qc_add_gtest(main_screen_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/main_screen_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)

# The real program across runs (quillcase-headless scenarios).
if(QC_TESTS)
    qc_add_gtest(program_runs_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/program_runs_test.cpp)
    target_compile_definitions(program_runs_test PRIVATE QC_HEADLESS_PROGRAM="$<TARGET_FILE:quillcase-headless>")
    add_dependencies(program_runs_test quillcase-headless)
    # What the program is heard saying (the scenarios' sound FILE.wav).
    qc_add_gtest(heard_runs_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/heard_runs_test.cpp)
    target_compile_definitions(heard_runs_test PRIVATE QC_HEADLESS_PROGRAM="$<TARGET_FILE:quillcase-headless>")
    add_dependencies(heard_runs_test quillcase-headless)
endif()

# The desktop program in a real window (Xvfb): termination keeps the drawing.
# Registered as one test of its own with the label window, so the sanitizer
# pass leaves it out.
if(QC_TESTS)
    add_executable(window_signal_test ${CMAKE_CURRENT_LIST_DIR}/drawing/window_signal_test.cpp)
    target_link_libraries(window_signal_test PRIVATE GTest::gtest GTest::gtest_main)
    target_compile_definitions(window_signal_test PRIVATE QC_DESKTOP_PROGRAM="$<TARGET_FILE:quillcase>")
    add_dependencies(window_signal_test quillcase)
    add_test(NAME window_signal_sigterm COMMAND window_signal_test)
    set_tests_properties(window_signal_sigterm PROPERTIES LABELS window TIMEOUT 120)
endif()
qc_add_gtest(undo_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/undo_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
qc_add_gtest(settings_snapshot_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing/settings_snapshot_test.cpp
    LIBS qc_drawing qc_settings_test_instance qc_backend_headless)
