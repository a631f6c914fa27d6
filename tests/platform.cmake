# Tests of the platform layer between real processes.
qc_add_gtest(platform_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/instance_lock_test.cpp
    LIBS qc_platform)

# Touch fingers into strokes and taps; the game that receives them links the
# kit's own answers from the headless backend.
qc_add_gtest(touch_gestures_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/touch_gestures_test.cpp
    LIBS qc_platform qc_backend_headless)
