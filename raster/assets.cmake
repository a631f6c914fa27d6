# The images of assets/ compiled into the program (qc_assets).
file(GLOB QC_ASSET_GIFS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.gif)
set(QC_ASSET_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/embedded_images.cpp)
add_custom_command(
    OUTPUT ${QC_ASSET_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${PROJECT_SOURCE_DIR}/assets -DOUTPUT=${QC_ASSET_SOURCE}
            -P ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    DEPENDS ${QC_ASSET_GIFS} ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    COMMENT "Embedding the images of assets/")
add_library(qc_assets STATIC ${QC_ASSET_SOURCE})
