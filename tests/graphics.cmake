# The embedded images, the image cache and the bitmap fonts, with a stand-in
# for the backend's FatalError; the text fit checks, which also run the
# widget library's text block, on the headless backend.
set(qc_graphics_test_dir ${CMAKE_CURRENT_LIST_DIR}/graphics)
qc_add_gtest(graphics_test
    SOURCES ${qc_graphics_test_dir}/embedded_images_test.cpp
            ${qc_graphics_test_dir}/font_test.cpp
            ${qc_graphics_test_dir}/fatal_error_stub.cpp
    LIBS qc_ui)
qc_add_gtest(graphics_text_fit_test
    SOURCES ${qc_graphics_test_dir}/text_fit_test.cpp
    LIBS qc_ui qc_backend_headless)

# The committed images are exactly what the generator makes; skipped where
# its packages (python3-pil, xfonts-75dpi, xfonts-cronyx-75dpi, fonts-dejavu-core) are missing.
if(QC_TESTS AND EXISTS /usr/bin/python3)
    add_test(NAME artwork_matches_generator
             COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/make_artwork.py --check)
    set_tests_properties(artwork_matches_generator PROPERTIES LABELS unit SKIP_RETURN_CODE 77)
endif()
