# Quillcase used from the outside: installing it, the real window driven by
# X input (label window), faults of the machine and of its files survived,
# and a whole session under valgrind (label valgrind). The scripts live in
# tests/acceptance/; each gets the programs' paths and makes its own HOME.
if(NOT QC_TESTS)
    return()
endif()
set(qc_acceptance ${CMAKE_CURRENT_LIST_DIR}/acceptance)

add_test(NAME install_tree COMMAND bash ${qc_acceptance}/install_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install_tree PROPERTIES LABELS "install")

# The real window, driven through X: drawing, saving, exit, parent lock.
add_test(NAME window_acceptance
         COMMAND bash ${qc_acceptance}/window_acceptance.sh $<TARGET_FILE:quillcase> $<TARGET_FILE:quillcase-headless>)
set_tests_properties(window_acceptance PROPERTIES LABELS "window" TIMEOUT 300)
