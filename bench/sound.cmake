# bench_sound: one second of the pencil's voice rendered as the output pulls
# it (goal: under 1 ms).
add_executable(bench_sound ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(bench_sound PRIVATE qc_sound benchmark::benchmark)
