# The embedded images, the image cache and the bitmap fonts.
qc_add_gtest(graphics_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/graphics/embedded_images_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/graphics/font_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/graphics/text_fit_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/graphics/fatal_error_stub.cpp
    LIBS qc_graphics)
