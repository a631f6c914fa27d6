# What `cmake --install` puts in place so that Quillcase appears in the
# desktop's menu: the program, its desktop entry and its icon, the icon made
# at build time from the pencil box of the title picture (assets/168.gif).
#
#   <prefix>/bin/quillcase
#   <prefix>/share/applications/quillcase.desktop
#   <prefix>/share/icons/hicolor/<size>x<size>/apps/quillcase.png

add_executable(quillcase-make-icon ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(quillcase-make-icon PRIVATE qc_raster qc_platform qc_platform)

# The pencil box: 192 x 90 pixels from (24, 210) of the 240 x 320 picture.
set(QC_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/168.gif)
set(QC_ICON_RECT 24 210 192 90)
set(QC_ICON_SIZES 48 64 128)
set(QC_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

set(qc_icon_files)
foreach(size IN LISTS QC_ICON_SIZES)
    set(icon ${QC_ICON_DIR}/${size}x${size}/quillcase.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QC_ICON_DIR}/${size}x${size}
        COMMAND quillcase-make-icon ${QC_ICON_SOURCE} ${QC_ICON_RECT} ${size} ${icon}
        DEPENDS quillcase-make-icon ${QC_ICON_SOURCE}
        COMMENT "Making the ${size}x${size} icon")
    list(APPEND qc_icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(quillcase_icons ALL DEPENDS ${qc_icon_files})

install(TARGETS quillcase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/quillcase.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
