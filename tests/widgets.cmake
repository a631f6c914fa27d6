# Tests of the widget toolkit on the headless backend with the real artwork.
# The gallery scenes write docs/widgets-*.png when run with
# QC_WIDGET_SCREENSHOTS=<folder>.
qc_add_gtest(widgets_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/widgets/image_widgets_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/text_widgets_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/widget_group_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/dialog_builder_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/text_entry_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/gallery_tests.cpp
    LIBS qc_widgets qc_app qc_graphics qc_backend_headless qc_png)
qc_add_fuzzer(fuzz_word_wrap
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_word_wrap.cpp
    LIBS qc_widgets qc_app qc_graphics qc_backend_headless)
