# The safe file writer shared by the bitmap files and the settings store.
add_library(qc_files STATIC ${CMAKE_CURRENT_SOURCE_DIR}/atomic_file.cpp)
