# bench_raster: the raster operations beside pixman, SDL2's surface functions
# and memcpy/memset of the same bytes, all in one run, with ratios printed;
# the keyed copy also beside a plain loop built for this machine.
add_executable(bench_raster ${CMAKE_CURRENT_LIST_DIR}/raster_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/plain_loop.cpp)
target_link_libraries(bench_raster PRIVATE qc_raster benchmark::benchmark PkgConfig::SDL2)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/plain_loop.cpp PROPERTIES COMPILE_OPTIONS "-O3;-march=native")
if(TARGET PkgConfig::PIXMAN)
    target_link_libraries(bench_raster PRIVATE PkgConfig::PIXMAN)
    target_compile_definitions(bench_raster PRIVATE QC_HAVE_PIXMAN)
endif()
