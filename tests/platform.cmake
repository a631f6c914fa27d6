# Tests of the platform layer between real processes.
qc_add_gtest(platform_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/instance_lock_test.cpp
    LIBS qc_platform)

# The background image writer with a real worker thread.
qc_add_gtest(background_image_writer_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/background_image_writer_test.cpp
    LIBS qc_platform)
