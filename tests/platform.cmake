# Tests of the platform layer between real processes.
qc_add_gtest(platform_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/platform/instance_lock_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/command_line_test.cpp
    LIBS qc_platform)

# Keys, touch fingers and the input core as the backends report them, and
# the headless queue that passes it; the game that receives them links the
# kit's own answers from the headless backend.
qc_add_gtest(platform_input_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/platform/headless_queue_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/input_core_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/key_press_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/platform/touch_gestures_test.cpp
    LIBS qc_platform qc_backend_headless)

# The window upload's loops per scale against its general path.
qc_add_gtest(window_upscale_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/window_upscale_test.cpp
    LIBS qc_platform)

# The background image writer with a real worker thread.
qc_add_gtest(background_image_writer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/background_image_writer_test.cpp
    LIBS qc_platform)

# The pictures of a folder that can go onto a page.
# The freedesktop trash (a tmpfs of the test's own stands for another file
# system; as root only).
qc_add_gtest(trash_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/trash_test.cpp
    LIBS qc_platform)

qc_add_gtest(picture_folder_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/picture_folder_test.cpp
    LIBS qc_platform)
