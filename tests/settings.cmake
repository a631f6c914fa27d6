# Tests of the per-user folders, the registry, the settings store with its
# table, its file as written and its parent-lock digest; the fuzz target of
# the settings file parser.
qc_add_gtest(settings_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings/config_file_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/registry_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/user_dirs_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/atomic_file_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/settings_store_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/settings_file_golden_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/settings/settings_table_test.cpp
    LIBS qc_document)

if(QC_TESTS)
    target_compile_definitions(settings_tests PRIVATE QC_SETTINGS_GOLDEN="${CMAKE_CURRENT_SOURCE_DIR}/settings/golden")
    add_executable(settings_program_probe ${CMAKE_CURRENT_SOURCE_DIR}/settings/settings_program_probe.cpp)
    target_link_libraries(settings_program_probe PRIVATE qc_settings_instance)
    target_compile_definitions(settings_tests PRIVATE QC_SETTINGS_PROBE="$<TARGET_FILE:settings_program_probe>")
    add_dependencies(settings_tests settings_program_probe)
endif()

qc_add_fuzzer(fuzz_settings_parser SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings/fuzz_settings_parser.cpp
              LIBS qc_platform)

qc_add_gtest(settings_test_instance_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings/settings_test_instance_test.cpp
    LIBS qc_settings_test_instance)

qc_add_fuzzer(fuzz_user_dirs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings/fuzz_user_dirs.cpp LIBS qc_platform)
