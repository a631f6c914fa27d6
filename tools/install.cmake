# What `cmake --install` puts in place, as a Linux program is installed:
#
#   <prefix>/bin/quillcase
#   <prefix>/share/applications/quillcase.desktop
#   <prefix>/share/metainfo/invalid.quillcase.quillcase.metainfo.xml
#   <prefix>/share/icons/hicolor/<size>x<size>/apps/quillcase.png
#   <prefix>/share/man/man1/quillcase.1
#
# The icons are made at build time by tools/make_icon.cpp (the pencil box of
# the title picture on a transparent square); the metainfo and the manual
# page take the version from project() in CMakeLists.txt. Everything here is
# a dependency of the program's target, so building only `quillcase` (as
# run.sh does) is enough for the install.

set(QC_METAINFO_ID invalid.quillcase.quillcase)

add_executable(quillcase-make-icon ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp)
target_link_libraries(quillcase-make-icon PRIVATE qc_raster qc_platform)

set(QC_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QC_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

set(qc_icon_files)
foreach(size IN LISTS QC_ICON_SIZES)
    set(icon ${QC_ICON_DIR}/${size}x${size}/quillcase.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${QC_ICON_DIR}/${size}x${size}
        COMMAND quillcase-make-icon ${size} ${icon}
        DEPENDS quillcase-make-icon
        COMMENT "Making the ${size}x${size} icon")
    list(APPEND qc_icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The release date of this version, for the metainfo and the manual page.
set(QC_RELEASE_DATE 2026-12-22)
set(QC_RELEASE_MONTH "December 2026")
set(QC_METAINFO ${PROJECT_BINARY_DIR}/${QC_METAINFO_ID}.metainfo.xml)
set(QC_MAN_PAGE ${PROJECT_BINARY_DIR}/quillcase.1)
# The desktop entry and the metainfo carry every language of po/, merged in
# by msgfmt from the catalogues the program is built with (its LINGUAS is
# the build's, of the po files found).
set(QC_METAINFO_IN ${PROJECT_BINARY_DIR}/${QC_METAINFO_ID}.metainfo.xml.in)
set(QC_DESKTOP ${PROJECT_BINARY_DIR}/quillcase.desktop)
configure_file(${PROJECT_SOURCE_DIR}/assets/quillcase.metainfo.xml.in ${QC_METAINFO_IN} @ONLY)
set(QC_L10N_DIR ${PROJECT_BINARY_DIR}/po)
set(qc_linguas)
foreach(po IN LISTS QC_PO_FILES)
    get_filename_component(lang ${po} NAME_WE)
    list(APPEND qc_linguas ${lang})
    configure_file(${po} ${QC_L10N_DIR}/${lang}.po COPYONLY)
endforeach()
list(JOIN qc_linguas "\n" qc_linguas_text)
file(CONFIGURE OUTPUT ${QC_L10N_DIR}/LINGUAS CONTENT "${qc_linguas_text}\n")
find_program(QC_MSGFMT msgfmt)
if(QC_MSGFMT)
    add_custom_command(OUTPUT ${QC_DESKTOP}
        COMMAND ${QC_MSGFMT} --desktop --template=${PROJECT_SOURCE_DIR}/assets/quillcase.desktop -d ${QC_L10N_DIR}
                -o ${QC_DESKTOP}
        DEPENDS ${PROJECT_SOURCE_DIR}/assets/quillcase.desktop ${QC_PO_FILES} ${QC_L10N_DIR}/LINGUAS
        COMMENT "Translating the desktop entry")
    add_custom_command(OUTPUT ${QC_METAINFO}
        COMMAND ${QC_MSGFMT} --xml --template=${QC_METAINFO_IN} -d ${QC_L10N_DIR} -o ${QC_METAINFO}
        DEPENDS ${QC_METAINFO_IN} ${QC_PO_FILES} ${QC_L10N_DIR}/LINGUAS
        COMMENT "Translating the metainfo")
else()
    message(WARNING "msgfmt (gettext) is missing: the desktop entry and the metainfo are installed in English only")
    configure_file(${PROJECT_SOURCE_DIR}/assets/quillcase.desktop ${QC_DESKTOP} COPYONLY)
    configure_file(${QC_METAINFO_IN} ${QC_METAINFO} COPYONLY)
endif()
configure_file(${PROJECT_SOURCE_DIR}/assets/quillcase.1.in ${QC_MAN_PAGE} @ONLY)

add_custom_target(quillcase_icons DEPENDS ${qc_icon_files} ${QC_DESKTOP} ${QC_METAINFO})
add_dependencies(quillcase quillcase_icons)

install(TARGETS quillcase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QC_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QC_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QC_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
