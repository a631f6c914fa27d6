# The kit contract and system services, twice: on SDL2 for the desktop
# (qc_backend_sdl) and on a virtual clock without a window for the tests
# (qc_backend_headless). An executable links exactly one of them, directly.
# They are object libraries so that every library of the program, wherever
# it sits on the link line, finds the services (GetTickCount, FatalError...).
add_library(qc_backend_headless OBJECT
    ${CMAKE_CURRENT_SOURCE_DIR}/game.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/headless_backend.cpp)
target_link_libraries(qc_backend_headless PUBLIC qc_raster)

# Writes surfaces as PNG files (screenshots).
add_library(qc_png STATIC ${CMAKE_CURRENT_SOURCE_DIR}/png_writer.cpp)
target_link_libraries(qc_png PUBLIC qc_files)

# Plays scenario scripts; needs the headless backend in the same program.
add_library(qc_scenario STATIC ${CMAKE_CURRENT_SOURCE_DIR}/scenario_runner.cpp)
target_link_libraries(qc_scenario PUBLIC qc_png)

# The desktop window's scale, letterbox and stylus mapping.
add_library(qc_window_placement STATIC ${CMAKE_CURRENT_SOURCE_DIR}/window_placement.cpp)

add_library(qc_backend_sdl OBJECT
    ${CMAKE_CURRENT_SOURCE_DIR}/game.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl_backend.cpp)
target_link_libraries(qc_backend_sdl PUBLIC qc_raster qc_window_placement PkgConfig::SDL2)
