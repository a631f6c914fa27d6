# Tests of the widget toolkit on the headless backend with the real artwork.
# The gallery scenes write docs/widgets-*.png when run with
# QC_WIDGET_SCREENSHOTS=<folder>.
qc_add_gtest(widgets_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/widgets/image_widgets_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/text_widgets_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/widget_group_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/dialog_builder_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/text_entry_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/widgets/gallery_test.cpp
    LIBS qc_ui qc_backend_headless qc_platform)
qc_add_fuzzer(fuzz_word_wrap
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_word_wrap.cpp
    LIBS qc_ui qc_backend_headless)
