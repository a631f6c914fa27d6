# The web page: the program built by Emscripten (emcmake cmake -S . -B
# build/web) on the web backend, with the page's files beside it in
# build/web/site: index.html (with web/quillcase-start.js inside it),
# quillcase.css, quillcase.js, quillcase.wasm,
# argon2.umd.min.js (the Argon2id module of the npm package hash-wasm, at the
# version web/package-lock.json pins), the web app manifest with its two
# icons and the service worker that keeps all of them for offline starts. Any static web server can serve the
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
# its own stack must hold the deepest of those waits. The functions of
# web/asyncify-no-wait.txt never wait and are left as they are: the list
# without its comments goes to the link.
set(qc_no_wait_list ${PROJECT_SOURCE_DIR}/web/asyncify-no-wait.txt)
set(qc_no_wait ${PROJECT_BINARY_DIR}/asyncify-no-wait.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qc_no_wait_list})
file(STRINGS ${qc_no_wait_list} qc_no_wait_names REGEX "^[^#]")
list(JOIN qc_no_wait_names "\n" qc_no_wait_names)
file(CONFIGURE OUTPUT ${qc_no_wait} CONTENT "${qc_no_wait_names}\n" @ONLY)
set(qc_link_options
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sASYNCIFY_REMOVE=@${qc_no_wait}
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -sDYNAMIC_EXECUTION=0
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_qcPageHide,_qcPointer,_qcRenderSound,_qcSoundHeard
    -lidbfs.js
    --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js)
target_link_options(quillcase PRIVATE ${qc_link_options})
set_property(TARGET quillcase APPEND PROPERTY LINK_DEPENDS ${qc_no_wait})
set_property(TARGET quillcase PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QC_NODE_PATH})

# The page itself, with quillcase-start.js inside it (web/inline_start_script.py).
find_program(QC_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(qc_page_files ${PROJECT_SOURCE_DIR}/web/quillcase.css ${PROJECT_SOURCE_DIR}/web/quillcase.webmanifest)
add_custom_command(
    OUTPUT ${QC_SITE}/index.html
    COMMAND ${QC_PYTHON} ${PROJECT_SOURCE_DIR}/web/inline_start_script.py ${PROJECT_SOURCE_DIR}/web/index.html
            ${PROJECT_SOURCE_DIR}/web/quillcase-start.js ${QC_SITE}/index.html
    DEPENDS ${PROJECT_SOURCE_DIR}/web/inline_start_script.py ${PROJECT_SOURCE_DIR}/web/index.html
            ${PROJECT_SOURCE_DIR}/web/quillcase-start.js
    VERBATIM)
set(qc_page_copies ${QC_SITE}/index.html)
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

# The icons of the manifest, 192 and 512 pixels, made by the desktop's icon
# tool (tools/make_icon.cpp) built for this machine, as the image decoder is
# (raster/assets.cmake), with the title picture embedded as the desktop has it.
find_program(QC_HOST_CXX NAMES g++ c++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(qc_icon_tool ${PROJECT_BINARY_DIR}/make_icon)
set(qc_icon_images ${PROJECT_BINARY_DIR}/icon_images.cpp)
file(GLOB qc_icon_gifs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.gif)
add_custom_command(
    OUTPUT ${qc_icon_images}
    COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${PROJECT_SOURCE_DIR}/assets -DOUTPUT=${qc_icon_images}
            -P ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    DEPENDS ${qc_icon_gifs} ${PROJECT_SOURCE_DIR}/tools/embed_assets.cmake
    COMMENT "Embedding the images of assets/ for the icon tool")
set(qc_icon_sources ${PROJECT_SOURCE_DIR}/tools/make_icon.cpp ${PROJECT_SOURCE_DIR}/raster/icon_image.cpp
                    ${PROJECT_SOURCE_DIR}/raster/image_decoder.cpp ${PROJECT_SOURCE_DIR}/raster/surface.cpp
                    ${PROJECT_SOURCE_DIR}/raster/png_encoder.cpp ${PROJECT_SOURCE_DIR}/platform/atomic_file.cpp)
add_custom_command(
    OUTPUT ${qc_icon_tool}
    COMMAND ${QC_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR} ${qc_icon_sources} ${qc_icon_images} -lgif -lpng
            -o ${qc_icon_tool}
    DEPENDS ${qc_icon_sources} ${qc_icon_images}
    COMMENT "Building the icon tool for this machine")
foreach(size 192 512)
    add_custom_command(OUTPUT ${QC_SITE}/quillcase-${size}.png
                       COMMAND ${qc_icon_tool} ${size} ${QC_SITE}/quillcase-${size}.png
                       DEPENDS ${qc_icon_tool}
                       COMMENT "Making the ${size}x${size} icon of the page")
    list(APPEND qc_page_copies ${QC_SITE}/quillcase-${size}.png)
endforeach()

add_custom_target(web_page ALL DEPENDS ${qc_page_copies})
add_dependencies(quillcase web_page)

# The service worker, versioned by a digest of every file it keeps.
set(qc_kept index.html quillcase.css quillcase.js quillcase.wasm argon2.umd.min.js
            quillcase.webmanifest quillcase-192.png quillcase-512.png)
set(qc_kept_paths)
foreach(name IN LISTS qc_kept)
    list(APPEND qc_kept_paths ${QC_SITE}/${name})
endforeach()
add_custom_command(
    OUTPUT ${QC_SITE}/quillcase-sw.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${QC_SITE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/quillcase-sw.js.in
            -DOUTPUT=${QC_SITE}/quillcase-sw.js "-DFILES=${qc_kept}" -P ${PROJECT_SOURCE_DIR}/web/make_worker.cmake
    DEPENDS ${qc_kept_paths} quillcase web_page ${PROJECT_SOURCE_DIR}/web/quillcase-sw.js.in
            ${PROJECT_SOURCE_DIR}/web/make_worker.cmake
    COMMENT "Writing the page's service worker"
    VERBATIM)
add_custom_target(web_worker ALL DEPENDS ${QC_SITE}/quillcase-sw.js)

# The same page with Emscripten's assertions, in site-checked beside the
# site (target web_checked, not built by default; test.sh runs the browser
# tests on it as well). Among them are Asyncify's own: a function it left as
# it is (web/asyncify-no-wait.txt) that is found under a wait stops the
# program there, where the page of the site would go on wrongly.
set(qc_checked_site ${PROJECT_BINARY_DIR}/site-checked)
add_executable(quillcase_checked EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/programs/web_main.cpp)
target_link_libraries(quillcase_checked PRIVATE qc_drawing qc_settings_instance qc_backend_web)
set_target_properties(quillcase_checked PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${qc_checked_site} OUTPUT_NAME quillcase
                                                   SUFFIX ".js")
target_link_options(quillcase_checked PRIVATE ${qc_link_options} -sASSERTIONS=1)
set_property(TARGET quillcase_checked APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js ${qc_no_wait})
set_property(TARGET quillcase_checked PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QC_NODE_PATH})
set(qc_checked_copies)
foreach(name IN LISTS qc_kept ITEMS quillcase-sw.js)
    if(NOT name MATCHES "^quillcase\\.(js|wasm)$")
        list(APPEND qc_checked_copies ${QC_SITE}/${name})
    endif()
endforeach()
add_custom_target(web_checked
    COMMAND ${CMAKE_COMMAND} -E copy ${qc_checked_copies} ${qc_checked_site}
    DEPENDS quillcase_checked web_worker
    COMMENT "Putting the page's other files beside the checked program"
    VERBATIM)

# A .gz (gzip -9) and, where Debian's brotli is installed, a .br copy beside
# each file, for servers that send a precompressed file in place of the file
# when the browser accepts it (docs/web.md, "Serving"). The page works the
# same without them.
find_program(QC_GZIP gzip REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(QC_BROTLI brotli NO_CMAKE_FIND_ROOT_PATH)
set(qc_compressed)
foreach(name index.html quillcase.css argon2.umd.min.js quillcase.js quillcase.wasm)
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
