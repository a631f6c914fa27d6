# bench_text: measuring, drawing and wrapping a dialog's text with the glyph
# strips, their glyphs found by code point.
add_executable(bench_text ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp)
target_link_libraries(bench_text PRIVATE qc_ui qc_backend_headless benchmark::benchmark)
