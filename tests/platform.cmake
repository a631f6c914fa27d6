# Tests of the platform layer between real processes.
qc_add_gtest(platform_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/instance_lock_test.cpp
    LIBS qc_platform)
