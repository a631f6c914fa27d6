# The kit contract and system services, twice: on SDL2 for the desktop
# (qc_backend_sdl) and on a virtual clock without a window for the tests
# (qc_backend_headless). An executable links exactly one of them.
add_library(qc_backend_headless STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/game.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/headless_backend.cpp)
if(TARGET qc_raster)
    target_link_libraries(qc_backend_headless PUBLIC qc_raster)
endif()
