# The program's texts in other languages: the lookup, the plural rules and
# the choice of the language over small catalogues of the tests' own
# (tests/i18n/fixtures, compiled as the program's are); the catalogues of
# po/ themselves through gettext's tools; every dialog in every language.
set(qc_fixture_catalogs ${CMAKE_CURRENT_BINARY_DIR}/i18n_fixture_catalogs.cpp)
file(GLOB qc_fixture_po CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/i18n/fixtures/*.po)
list(SORT qc_fixture_po)
qc_generate_catalogs(${qc_fixture_catalogs} FixtureCatalogs ${qc_fixture_po})
qc_add_gtest(i18n_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/i18n/i18n_test.cpp ${qc_fixture_catalogs}
    LIBS qc_i18n)

# The template is the sources' texts; every catalogue passes msgfmt --check,
# is complete after msgmerge with the template, says it awaits a native
# speaker's review, and makes the desktop entry and the metainfo.
find_program(QC_MSGFMT msgfmt)
if(QC_TESTS AND QC_MSGFMT)
    add_test(NAME i18n_catalogues
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/i18n/check_catalogues.sh ${CMAKE_CURRENT_BINARY_DIR}/i18n_catalogues)
endif()

# Every dialog, message box and notice in every language and en-XA: nothing
# cut off, outside its panel, off the screen or over another text; the
# contact sheets go to text_fit/ in the build folder.
qc_add_gtest(text_fit_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/i18n/text_fit_test.cpp
    LIBS qc_drawing qc_testing qc_settings_test_instance qc_backend_headless)
if(QC_TESTS)
    target_compile_definitions(text_fit_test PRIVATE QC_TEXT_FIT_DIR="${PROJECT_BINARY_DIR}/text_fit")
endif()
