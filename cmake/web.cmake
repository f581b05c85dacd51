# The web build's libraries and page. scripts/web.sh builds SDL2, SDL2_ttf, FreeType, zlib and
# SQLite into PELMAXO_WEB_PREFIX and configures this tree with emcmake.
set(PELMAXO_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web build's libraries")
if(NOT PELMAXO_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DPELMAXO_WEB_PREFIX (scripts/web.sh sets it)")
endif()
set(web_lib ${PELMAXO_WEB_PREFIX}/lib)
set(web_include ${PELMAXO_WEB_PREFIX}/include)

function(pel_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${L_LIBS})
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${L_INCLUDES})
endfunction()
pel_web_library(ZLIB::ZLIB LIBS ${web_lib}/libz.a INCLUDES ${web_include})
pel_web_library(PkgConfig::SDL2 LIBS ${web_lib}/libSDL2.a INCLUDES ${web_include} ${web_include}/SDL2)
pel_web_library(PkgConfig::SDL2TTF LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ZLIB::ZLIB
                INCLUDES ${web_include}/SDL2)
pel_web_library(PkgConfig::SQLITE3 LIBS ${web_lib}/libsqlite3.a INCLUDES ${web_include})
# Most static hosts cannot send the headers a browser asks before it gives a page threads: the
# work the desktop does on threads runs on the one thread, between or before frames.
pel_web_library(Threads::Threads)
add_compile_definitions(PELMAXO_NO_THREADS)

# The page: the game as pelmaxo.js and pelmaxo.wasm, the font as pelmaxo.data, index.html, the
# manifest and its icons, and the worker sw.js.
function(pel_web_page)
  set(out ${CMAKE_BINARY_DIR}/web)
  add_executable(pelmaxo_web ${CMAKE_SOURCE_DIR}/src/platform/web/main.cpp)
  target_link_libraries(pelmaxo_web PRIVATE pel_cli pel_sdl)
  set(font /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf)
  set_target_properties(pelmaxo_web PROPERTIES OUTPUT_NAME pelmaxo SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(pelmaxo_web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[callMain] -sINVOKE_RUN=0 -lidbfs.js
    # SDL's audio resumes the page's audio context on the first touch or key with these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_functions.txt
    --preload-file ${font}@${font})

  # The manifest's icons, drawn by the desktop's icon tool built for Node: the same picture
  # with no second, native compiler to set up.
  add_executable(pelmaxo_web_icon ${CMAKE_SOURCE_DIR}/tools/icon.cpp)
  target_link_libraries(pelmaxo_web_icon PRIVATE pel_art_pictures pel_sdl)
  target_link_options(pelmaxo_web_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                      -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sEXIT_RUNTIME=1
                      # Node has fetch now, which this emscripten would take to a file path.
                      -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(pelmaxo_web_icon PROPERTIES SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  # Debian's toolchain file gives Node a flag that Node 20 no longer takes: Node as it is.
  find_program(PELMAXO_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(icons ${out}/pelmaxo-192.png ${out}/pelmaxo-512.png ${out}/pelmaxo-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
                     COMMAND ${PELMAXO_NODE} $<TARGET_FILE:pelmaxo_web_icon> --web ${out}
                     DEPENDS pelmaxo_web_icon
                     COMMENT "Drawing the page's icons")

  # The whole page: the game, its icons and manifest, and the worker that keeps them for
  # offline starts, written last from the hashes of everything else.
  add_custom_target(pelmaxo_page ALL
                    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html
                            ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${out}
                    COMMAND ${CMAKE_COMMAND} -DDIR=${out} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
                            -P ${CMAKE_SOURCE_DIR}/cmake/web_worker.cmake
                    DEPENDS pelmaxo_web ${icons} ${CMAKE_SOURCE_DIR}/web/index.html
                            ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/sw.js
                    VERBATIM)
endfunction()
