# The main screen, its pencil engine, commands and dialogs (qc_drawing).
add_library(qc_drawing STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/main_screen.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pencil_engine.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/commands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/instance_lock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pickers.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pencil_sets.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/save_picture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/parent_lock.cpp)
target_link_libraries(qc_drawing PUBLIC qc_settings qc_ui qc_platform qc_raster qc_foundation)
