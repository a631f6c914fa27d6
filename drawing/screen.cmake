# The main screen, its commands and dialogs (qc_drawing).
add_library(qc_drawing STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/main_screen.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/canvas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/data_folder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/canvas_buttons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/notice_boxes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/eraser_wiggle.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolbar_icons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/toolbar_builder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/commands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/main_screen_commands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/command_table.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialog_keys.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound_cues.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/dialog_frame.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/choice_ring.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/colour_picker_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/paper_picker_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/pencil_sets_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/save_picture_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/open_picture_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/picture_printer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/exit_confirmation_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/password_entry.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/set_password_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/enter_password_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/parent_lock.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/keep_lock_question.cpp)
target_link_libraries(qc_drawing PUBLIC qc_document qc_ui qc_platform qc_i18n qc_sound qc_raster qc_foundation)
