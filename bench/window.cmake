# bench_window_floor: the yardstick of bench/window_load.sh, the least an SDL
# program does per picture while a stroke is drawn.
if(TARGET PkgConfig::SDL2)
    add_executable(bench_window_floor ${CMAKE_CURRENT_LIST_DIR}/window_floor.cpp)
    target_link_libraries(bench_window_floor PRIVATE PkgConfig::SDL2)
endif()
