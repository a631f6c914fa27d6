# Tests of the wide string and the growable lists.
qc_add_gtest(foundation_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation/wstring_test.cpp ${CMAKE_CURRENT_LIST_DIR}/foundation/lists_test.cpp
    LIBS qc_foundation)
