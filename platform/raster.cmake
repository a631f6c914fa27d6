# Surfaces, raster operations, GIF decoding and bitmap files (qc_raster).
add_library(qc_raster STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/surface.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/draw_context.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/image_decoder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmap_file.cpp)
target_link_libraries(qc_raster PUBLIC qc_foundation qc_files qc_assets GIF::GIF)
