# Tests of the drawing as data (qc_document), without a screen.
qc_add_gtest(jitter_random_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/document/jitter_random_test.cpp
    LIBS qc_document)
qc_add_gtest(stroke_session_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/document/stroke_session_test.cpp
    LIBS qc_document qc_backend_headless)
qc_add_gtest(segment_steps_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/document/segment_steps_test.cpp
    LIBS qc_document)
