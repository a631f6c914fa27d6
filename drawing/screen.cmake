# The main screen, its pencil engine, commands and dialogs (qc_drawing). The
# screen registers itself from a static object, so programs link this library
# whole (WHOLE_ARCHIVE) to keep that object.
add_library(qc_drawing STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/main_screen.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pencil_engine.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/commands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/instance_lock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pickers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pencil_sets.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/save_picture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/parent_lock.cpp)
target_link_libraries(qc_drawing PUBLIC qc_settings qc_app qc_widgets qc_graphics qc_raster qc_user_dirs qc_files
                      qc_foundation)
