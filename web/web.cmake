# The web page: the program built by Emscripten (emcmake cmake -S . -B
# build/web) on the web backend, with the page's files beside it in
# build/web/site: index.html, quillcase.css, quillcase.js, quillcase.wasm and
# argon2.umd.min.js (the Argon2id module of the npm package hash-wasm, at the
# version web/package-lock.json pins). Any static web server can serve the
# folder.
#
# Emscripten's JavaScript optimiser needs Debian's node modules (acorn):
# NODE_PATH is set for the link. Its ports (its own SDL and others) are not
# used: they would download their sources.

set(QC_SITE ${PROJECT_BINARY_DIR}/site)
set(QC_NODE_PATH /usr/share/nodejs CACHE PATH "Where Debian keeps the node modules Emscripten's optimiser needs")

add_executable(quillcase ${PROJECT_SOURCE_DIR}/programs/web_main.cpp)
target_link_libraries(quillcase PRIVATE qc_drawing qc_settings_instance qc_backend_web)
set_target_properties(quillcase PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QC_SITE} SUFFIX ".js")
set_property(TARGET quillcase APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
# Asyncify lets the loop and every nested wait give the browser its turn
# (the stack of a message box inside a command is set aside and restored);
# its own stack must hold the deepest of those waits.
target_link_options(quillcase PRIVATE
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -sDYNAMIC_EXECUTION=0
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_qcPageHide,_qcPointer,_qcRenderSound,_qcSoundHeard
    -lidbfs.js
    --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js)
set_property(TARGET quillcase PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QC_NODE_PATH})

# The page itself.
set(qc_page_files ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/quillcase.css
                  ${PROJECT_SOURCE_DIR}/web/quillcase-start.js)
set(qc_page_copies)
foreach(file IN LISTS qc_page_files)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${QC_SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${QC_SITE}/${name}
                       DEPENDS ${file})
    list(APPEND qc_page_copies ${QC_SITE}/${name})
endforeach()

# hash-wasm from the npm registry, exactly as locked, without install scripts.
find_program(QC_NPM npm REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(qc_npm ${PROJECT_BINARY_DIR}/npm)
set(qc_argon2 ${qc_npm}/node_modules/hash-wasm/dist/argon2.umd.min.js)
add_custom_command(
    OUTPUT ${qc_argon2}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qc_npm}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
            ${qc_npm}
    COMMAND ${QC_NPM} ci --prefix ${qc_npm} --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${qc_argon2}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
    COMMENT "Installing hash-wasm (web/package-lock.json)")
add_custom_command(OUTPUT ${QC_SITE}/argon2.umd.min.js COMMAND ${CMAKE_COMMAND} -E copy ${qc_argon2} ${QC_SITE}
                   DEPENDS ${qc_argon2})
list(APPEND qc_page_copies ${QC_SITE}/argon2.umd.min.js)

add_custom_target(web_page ALL DEPENDS ${qc_page_copies})
add_dependencies(quillcase web_page)

# A .gz (gzip -9) and, where Debian's brotli is installed, a .br copy beside
# each file, for servers that send a precompressed file in place of the file
# when the browser accepts it (docs/web.md, "Serving"). The page works the
# same without them.
find_program(QC_GZIP gzip REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(QC_BROTLI brotli NO_CMAKE_FIND_ROOT_PATH)
set(qc_compressed)
foreach(name index.html quillcase.css quillcase-start.js argon2.umd.min.js quillcase.js quillcase.wasm)
    set(file ${QC_SITE}/${name})
    set(outputs ${file}.gz)
    set(steps COMMAND ${QC_GZIP} -9 -n -k -f ${file})
    if(QC_BROTLI)
        list(APPEND outputs ${file}.br)
        list(APPEND steps COMMAND ${QC_BROTLI} -f -q 11 -o ${file}.br ${file})
    endif()
    if(name MATCHES "^quillcase\\.(js|wasm)$")
        set(made_by quillcase)
    else()
        set(made_by web_page)
    endif()
    add_custom_command(OUTPUT ${outputs} ${steps} DEPENDS ${file} ${made_by} VERBATIM)
    list(APPEND qc_compressed ${outputs})
endforeach()
add_custom_target(web_precompressed ALL DEPENDS ${qc_compressed})
