# Tests of the main screen's dialogs (frame and pickers, pencil set manager,
# Tests of the main screen's dialogs (frame and pickers, pencil set manager,
# save picture, open picture, exit confirmation and parent lock, the physical
# keyboard), in whole sessions on the headless backend.
qc_add_gtest(dialogs_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/dialog_doubles_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/pickers_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/pencil_sets_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/save_picture_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/open_picture_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/print_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/parent_lock_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/keyboard_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/legibility_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/nested_wait_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialogs/exit_anytime_test.cpp
    LIBS qc_drawing qc_testing qc_settings_test_instance qc_backend_headless)

# Seeded random sessions, every frame against a full repaint.
qc_add_gtest(random_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/random_session_test.cpp
    LIBS qc_drawing qc_testing qc_settings_test_instance qc_backend_headless)

# The parent lock across real runs of the program (quillcase-headless).
if(QC_TESTS)
    qc_add_gtest(lock_runs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/lock_runs_test.cpp)
    target_compile_definitions(lock_runs_test PRIVATE QC_HEADLESS_PROGRAM="$<TARGET_FILE:quillcase-headless>")
    add_dependencies(lock_runs_test quillcase-headless)
endif()
