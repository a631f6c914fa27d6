# Quillcase used from the outside: installing it (also as a Debian package,
# label package), its options, the real window driven by
# X input (label window), faults of the machine and of its files survived,
# and a whole session under valgrind (label valgrind). The scripts live in
# tests/acceptance/; each gets the programs' paths and makes its own HOME.
if(NOT QC_TESTS)
    return()
endif()
set(qc_acceptance ${CMAKE_CURRENT_LIST_DIR}/acceptance)

add_test(NAME install_tree COMMAND bash ${qc_acceptance}/install_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(install_tree PROPERTIES LABELS "install")

# The Debian package built from a copy of the sources, checked by lintian
# and unpacked (label package: slow, and the sanitizer pass leaves it out).
add_test(NAME debian_package
         COMMAND bash ${qc_acceptance}/package_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(debian_package PROPERTIES LABELS "package" TIMEOUT 900)

# --help, --version and wrong options, with no display and an untouched home.
add_test(NAME command_line
         COMMAND bash ${qc_acceptance}/command_line_test.sh $<TARGET_FILE:quillcase> ${PROJECT_VERSION})
set_tests_properties(command_line PROPERTIES LABELS "install")

# The real window, driven through X: drawing, saving, exit, parent lock.
add_test(NAME window_acceptance
         COMMAND bash ${qc_acceptance}/window_acceptance.sh $<TARGET_FILE:quillcase> $<TARGET_FILE:quillcase-headless>)
set_tests_properties(window_acceptance PROPERTIES LABELS "window" TIMEOUT 300)

# Full screen in the real window: --fullscreen, F11, and the code it takes
# with a parent lock.
add_test(NAME window_fullscreen
         COMMAND bash ${qc_acceptance}/fullscreen_window.sh $<TARGET_FILE:quillcase> $<TARGET_FILE:quillcase-headless>)
set_tests_properties(window_fullscreen PROPERTIES LABELS "window" TIMEOUT 300)

# The window is heard (SDL's disk driver), and silent without a device.
add_test(NAME window_sound
         COMMAND bash ${qc_acceptance}/window_sound.sh $<TARGET_FILE:quillcase> $<TARGET_FILE:quillcase-headless>)
set_tests_properties(window_sound PROPERTIES LABELS "window" TIMEOUT 120)

# The window's own icon, as task bars read it.
add_test(NAME window_icon
         COMMAND bash ${qc_acceptance}/window_icon_test.sh $<TARGET_FILE:quillcase>
                 ${PROJECT_BINARY_DIR}/icons/64x64/quillcase.png)
set_tests_properties(window_icon PROPERTIES LABELS "window" TIMEOUT 120)

# Faults survived: one case per test, the table is faults.sh's. Cases that
# need the real window carry the label window; a case that cannot be set up
# here (a full disk needs root for its tmpfs) is skipped and says why.
set(qc_fault_cases
    readonly_documents
    settings_garbage settings_empty settings_truncated settings_out_of_range settings_huge settings_folder
    page_truncated page_header_only page_other_size page_other_format page_zero home_not_utf8
    leftover_temporaries open_bad_pictures
    sigkill_writes sigkill_autosave)
set(qc_window_fault_cases readonly_data full_disk sigterm sigterm_in_dialog signals_at_lock_question second_copy forgotten_code
    special_fifo special_folder special_socket special_zero special_random)
foreach(case IN LISTS qc_fault_cases qc_window_fault_cases)
    add_test(NAME fault_${case}
             COMMAND bash ${qc_acceptance}/faults.sh ${case} $<TARGET_FILE:quillcase>
                     $<TARGET_FILE:quillcase-headless>)
    set(labels faults)
    if(case IN_LIST qc_window_fault_cases)
        set(labels "faults;window")
    endif()
    set_tests_properties(fault_${case} PROPERTIES LABELS "${labels}" SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()

# A whole session under valgrind's memcheck; the sanitizer build has its own
# checkers and cannot run under valgrind.
if(NOT QC_SANITIZE)
    add_test(NAME valgrind_session
             COMMAND bash ${qc_acceptance}/valgrind_session.sh $<TARGET_FILE:quillcase-headless>)
    set_tests_properties(valgrind_session PROPERTIES LABELS "valgrind" TIMEOUT 600)
endif()

# The screenshots in docs/ made again must show the committed ones' pixels
# (compared decoded, by qc-png-pixels).
add_executable(qc-png-pixels ${PROJECT_SOURCE_DIR}/tests/support/png_pixels.cpp)
target_link_libraries(qc-png-pixels PRIVATE qc_platform qc_raster)
add_test(NAME docs_screenshots
         COMMAND bash ${qc_acceptance}/docs_screenshots_test.sh ${PROJECT_BINARY_DIR} $<TARGET_FILE:widgets_tests>
                 $<TARGET_FILE:qc-png-pixels>)
set_tests_properties(docs_screenshots PROPERTIES LABELS "docs" TIMEOUT 300)

# The same scenarios with every frame checked against a full repaint and
# every present against the whole back buffer: a change that reached no
# damage rectangle ends the run.
add_test(NAME repaint_check
         COMMAND bash ${qc_acceptance}/docs_screenshots_test.sh ${PROJECT_BINARY_DIR} $<TARGET_FILE:widgets_tests>
                 $<TARGET_FILE:qc-png-pixels>)
set_tests_properties(repaint_check PROPERTIES LABELS "docs" TIMEOUT 300 ENVIRONMENT "QC_REPAINT_CHECK=1")

# The example of docs/scenarios.md runs as written.
add_test(NAME scenario_docs_example
         COMMAND bash ${qc_acceptance}/docs_example_test.sh $<TARGET_FILE:quillcase-headless>)
set_tests_properties(scenario_docs_example PROPERTIES LABELS "docs")
