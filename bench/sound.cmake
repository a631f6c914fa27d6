# bench_sound: one second of the pencil's voice rendered as the output pulls
# it (goal: under 1 ms).
add_executable(bench_sound ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(bench_sound PRIVATE qc_sound benchmark::benchmark)

# bench_sound_block_clock: preloaded by bench/sound_latency.py to see when
# SDL's disk driver is handed a block.
add_library(bench_sound_block_clock MODULE ${CMAKE_CURRENT_LIST_DIR}/sound_block_clock.cpp)
target_link_libraries(bench_sound_block_clock PRIVATE ${CMAKE_DL_LIBS})
