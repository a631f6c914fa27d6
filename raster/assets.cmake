# The images of assets/ compiled into the program (qc_assets).
file(GLOB QC_ASSET_GIFS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.gif)
if(EMSCRIPTEN)
    # The page carries no GIF decoder: a tool built for this machine decodes
    # the images with the program's own decoder, and the page gets the
    # surfaces themselves (run-length coded).
    find_program(QC_HOST_CXX NAMES g++ c++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set(qc_decoder ${CMAKE_CURRENT_BINARY_DIR}/decode_assets)
    set(qc_decoder_sources ${PROJECT_SOURCE_DIR}/tools/decode_assets.cpp ${PROJECT_SOURCE_DIR}/raster/image_decoder.cpp
                           ${PROJECT_SOURCE_DIR}/raster/surface.cpp)
    add_custom_command(
        OUTPUT ${qc_decoder}
        COMMAND ${QC_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR} ${qc_decoder_sources} -lgif -o ${qc_decoder}
        DEPENDS ${qc_decoder_sources}
        COMMENT "Building the image decoding tool for this machine")
    set(QC_ASSET_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/decoded_images.cpp)
    add_custom_command(
        OUTPUT ${QC_ASSET_SOURCE}
        COMMAND ${qc_decoder} ${QC_ASSET_SOURCE} ${QC_ASSET_GIFS}
        DEPENDS ${qc_decoder} ${QC_ASSET_GIFS}
        COMMENT "Decoding the images of assets/")
    add_library(qc_assets STATIC ${QC_ASSET_SOURCE})
    return()
endif()
set(QC_ASSET_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/embedded_images.cpp)
add_custom_command(
    OUTPUT ${QC_ASSET_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${PROJECT_SOURCE_DIR}/assets -DOUTPUT=${QC_ASSET_SOURCE}
            -P ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    DEPENDS ${QC_ASSET_GIFS} ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    COMMENT "Embedding the images of assets/")
add_library(qc_assets STATIC ${QC_ASSET_SOURCE})
