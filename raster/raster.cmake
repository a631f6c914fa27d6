# The row loops of raster/raster_kernels.cpp are built once for the
# baseline instruction set and, on x86-64, once more for AVX2 and once for
# AVX-512 (BW and VL); the program picks at run time what the CPU has, so the
# default build stays portable.
include(CheckCXXCompilerFlag)

add_library(qc_raster_kernels_plain OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/raster_kernels.cpp)
target_compile_definitions(qc_raster_kernels_plain PRIVATE QC_KERNEL_SET=PlainRasterKernelSet)
target_compile_options(qc_raster_kernels_plain PRIVATE -O3)

set(qc_raster_kernel_objects $<TARGET_OBJECTS:qc_raster_kernels_plain>)
set(qc_raster_avx2 OFF)
set(qc_raster_avx512 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    check_cxx_compiler_flag(-mavx2 QC_COMPILER_HAS_AVX2)
    if(QC_COMPILER_HAS_AVX2)
        set(qc_raster_avx2 ON)
        add_library(qc_raster_kernels_avx2 OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/raster_kernels.cpp)
        target_compile_definitions(qc_raster_kernels_avx2 PRIVATE QC_KERNEL_SET=Avx2RasterKernelSet)
        target_compile_options(qc_raster_kernels_avx2 PRIVATE -O3 -mavx2)
        # gcc's generic tuning splits unaligned 256-bit loads and stores in two,
        # which costs the row loops (rows start anywhere) a good part of their speed.
        check_cxx_compiler_flag("-mno-avx256-split-unaligned-load -mno-avx256-split-unaligned-store"
                                QC_COMPILER_HAS_AVX256_SPLIT)
        if(QC_COMPILER_HAS_AVX256_SPLIT)
            target_compile_options(qc_raster_kernels_avx2 PRIVATE -mno-avx256-split-unaligned-load
                                   -mno-avx256-split-unaligned-store)
        endif()
        list(APPEND qc_raster_kernel_objects $<TARGET_OBJECTS:qc_raster_kernels_avx2>)
    endif()
    check_cxx_compiler_flag("-mavx512bw -mavx512vl" QC_COMPILER_HAS_AVX512)
    if(qc_raster_avx2 AND QC_COMPILER_HAS_AVX512)
        set(qc_raster_avx512 ON)
        add_library(qc_raster_kernels_avx512 OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/raster_kernels.cpp)
        target_compile_definitions(qc_raster_kernels_avx512 PRIVATE QC_KERNEL_SET=Avx512RasterKernelSet)
        target_compile_options(qc_raster_kernels_avx512 PRIVATE -O3 -mavx512bw -mavx512vl)
        if(QC_COMPILER_HAS_AVX256_SPLIT)
            target_compile_options(qc_raster_kernels_avx512 PRIVATE -mno-avx256-split-unaligned-load
                                   -mno-avx256-split-unaligned-store)
        endif()
        list(APPEND qc_raster_kernel_objects $<TARGET_OBJECTS:qc_raster_kernels_avx512>)
    endif()
endif()

add_library(qc_raster STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/surface.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/draw_context.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/raster_dispatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/font.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/strip_font.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bitmap_codec.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/box_filter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/icon_image.cpp
    ${qc_raster_kernel_objects})
if(qc_raster_avx2)
    target_compile_definitions(qc_raster PRIVATE QC_HAVE_AVX2_KERNELS)
endif()
if(qc_raster_avx512)
    target_compile_definitions(qc_raster PRIVATE QC_HAVE_AVX512_KERNELS)
endif()
# Without giflib (the web build) the images come decoded already; without
# libpng there, PNG files are the browser's (web/pre.js).
if(EMSCRIPTEN)
    target_sources(qc_raster PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/decoded_image_resources.cpp)
    target_link_libraries(qc_raster PUBLIC qc_foundation qc_assets)
else()
    find_package(PNG REQUIRED)
    target_sources(qc_raster PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/image_decoder.cpp
                   ${CMAKE_CURRENT_SOURCE_DIR}/png_encoder.cpp)
    target_link_libraries(qc_raster PUBLIC qc_foundation qc_assets GIF::GIF PNG::PNG)
endif()
