set(QC_CATALOGS_CPP ${CMAKE_CURRENT_BINARY_DIR}/built_in_catalogs.cpp)
file(WRITE ${QC_CATALOGS_CPP}.in "#include \"i18n/catalog.h\"\nstd::span<const Catalog* const> BuiltInCatalogs() { return {}; }\n")
configure_file(${QC_CATALOGS_CPP}.in ${QC_CATALOGS_CPP} COPYONLY)
add_library(qc_i18n STATIC translate.cpp catalog.cpp ${QC_CATALOGS_CPP})
