# Tests of the surfaces, raster operations, GIF decoding and bitmap files.
qc_add_gtest(raster_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/raster/draw_context_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/image_decoder_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/bitmap_file_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/box_filter_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/kernel_equality_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/icon_image_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/png_encoder_test.cpp
    LIBS qc_platform qc_raster qc_foundation)

qc_add_fuzzer(fuzz_bitmap_file
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_bitmap_file.cpp
    LIBS qc_platform qc_raster qc_foundation)
