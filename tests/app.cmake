# Tests of the application shell: screen, timed effects, screen manager and
# the frame, on the headless backend.
set(qc_app_test_sources
    ${CMAKE_CURRENT_LIST_DIR}/app/screen_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/timed_effects_tests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app/screen_manager_tests.cpp)
set(qc_app_test_libs qc_app qc_backend_headless)
# The widget base comes from the widget library once that exists.
if(TARGET qc_widgets)
    list(APPEND qc_app_test_libs qc_widgets)
else()
    list(APPEND qc_app_test_sources ${PROJECT_SOURCE_DIR}/widgets/widget.cpp)
endif()
qc_add_gtest(app_tests SOURCES ${qc_app_test_sources} LIBS ${qc_app_test_libs})
