# The per-user folders, and the registry kept as one file per key.
add_library(qc_user_dirs STATIC ${CMAKE_CURRENT_SOURCE_DIR}/user_dirs.cpp)
target_link_libraries(qc_user_dirs PUBLIC qc_files)

add_library(qc_registry STATIC ${CMAKE_CURRENT_SOURCE_DIR}/config_file.cpp ${CMAKE_CURRENT_SOURCE_DIR}/registry.cpp)
target_link_libraries(qc_registry PUBLIC qc_user_dirs qc_files)
