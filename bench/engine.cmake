# bench_engine: pencil and eraser stamps along a long diagonal stroke, and one
# whole frame of the main screen, beside memcpy of the frame's bytes.
add_executable(bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(bench_engine PRIVATE qc_drawing qc_settings_test_instance qc_backend_headless
                      benchmark::benchmark)
