# Tests of the surfaces, raster operations, GIF decoding and bitmap files.
qc_add_gtest(raster_test
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/raster/draw_context_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/raster/image_decoder_test.cpp
    LIBS qc_raster)
