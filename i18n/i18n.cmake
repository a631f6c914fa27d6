# The catalogues are compiled into the program: tools/po_tables.py turns
# every po/<code>.po the build finds, and the pseudo-language en-XA made from
# the template, into one generated source, on every backend alike (the web
# build runs it on the build machine too).
find_program(QC_PYTHON python3 REQUIRED)

# qc_generate_catalogs(OUTPUT FUNCTION PO...): a source of the catalogues
# given and en-XA behind the function FUNCTION.
function(qc_generate_catalogs output function)
    set(QC_POT_FILE ${PROJECT_SOURCE_DIR}/po/quillcase.pot)
    set(QC_PO_TABLES ${PROJECT_SOURCE_DIR}/tools/po_tables.py)
    add_custom_command(OUTPUT ${output}
        COMMAND ${QC_PYTHON} ${QC_PO_TABLES} ${output} ${QC_POT_FILE} ${ARGN} --pseudo en-XA
                --function ${function}
        DEPENDS ${QC_PO_TABLES} ${QC_POT_FILE} ${ARGN}
        COMMENT "Compiling the catalogues into ${function}"
        VERBATIM)
endfunction()

set(QC_CATALOGS_CPP ${CMAKE_CURRENT_BINARY_DIR}/built_in_catalogs.cpp)
qc_generate_catalogs(${QC_CATALOGS_CPP} BuiltInCatalogs ${QC_PO_FILES})
add_library(qc_i18n STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/translate.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/catalog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/language_choice.cpp
    ${QC_CATALOGS_CPP})
