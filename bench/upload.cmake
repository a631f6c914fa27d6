# bench_upload: the picture widened to a 32-bit window surface at each
# whole-number scale, beside memcpy of the same output bytes.
add_executable(bench_upload ${CMAKE_CURRENT_LIST_DIR}/upload_bench.cpp)
target_link_libraries(bench_upload PRIVATE qc_platform benchmark::benchmark)
