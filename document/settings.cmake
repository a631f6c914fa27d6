# The settings store with the table of its values and its snapshot, the
# program's one instance of it, and a stand-in for that instance in tests.
add_library(qc_settings STATIC ${CMAKE_CURRENT_SOURCE_DIR}/settings_store.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/settings_table.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/settings_snapshot.cpp)
target_link_libraries(qc_settings PUBLIC qc_document qc_platform qc_foundation)

# Only the program executables link this; as an object library its object
# goes straight into the program, so the store is filled before main.
# RegisterAtExit comes from the backend the program links.
add_library(qc_settings_instance OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/settings_instance.cpp)
target_link_libraries(qc_settings_instance PUBLIC qc_settings)

# For tests of code that calls theSettings(): defaults, no file.
add_library(qc_settings_test_instance STATIC ${CMAKE_CURRENT_SOURCE_DIR}/settings_test_instance.cpp)
target_link_libraries(qc_settings_test_instance PUBLIC qc_settings)
