# The program's one instance of the settings store (qc_document), and a
# stand-in for that instance in tests.

# Only the program executables link this; as an object library its object
# goes straight into the program, so the store is filled before main.
# RegisterAtExit comes from the backend the program links.
add_library(qc_settings_instance OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/settings_instance.cpp)
target_link_libraries(qc_settings_instance PUBLIC qc_document)

# For tests of code that calls theSettings(): defaults, no file.
add_library(qc_settings_test_instance STATIC ${CMAKE_CURRENT_SOURCE_DIR}/settings_test_instance.cpp)
target_link_libraries(qc_settings_test_instance PUBLIC qc_document)
