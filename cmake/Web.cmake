# The browser build (emcmake): no baker, no tests; the native baker's assets and the font are packed into
# the page's data file, and the run loop hands each frame to the browser.
set(QV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QV_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(QV_WEB_ASSETS "" CACHE PATH "Assets baked by a native build of the baker")
set(QV_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH "Font packed for the page")
if(NOT EXISTS "${QV_WEB_ASSETS}/manifest-art.json")
  message(FATAL_ERROR "QV_WEB_ASSETS must name the asset folder of a native build (scripts/web/build sets it)")
endif()

# Paths inside the page's virtual file system.
set(QV_ASSET_DIR "/assets")
set(QV_FONT_PATH "/fonts/game.ttf")

# The game reports failures by exception; without this every throw would abort the page.
add_compile_options(-fexceptions)
# Clang 14 takes C++20 coroutines from the experimental namespace and says so at every one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_custom_target(qv_assets)

# A static SDL2 build exports only SDL2::SDL2-static.
if(TARGET SDL2::SDL2-static AND NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

function(qv_web_link target)
  set(_web ${PROJECT_SOURCE_DIR}/apps/quorvane/web)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sMINIFY_HTML=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's audio and timer code call these JS helpers, which the linker would otherwise leave out.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/sdl-js-helpers.json"
    "-sEXPORTED_FUNCTIONS=['_main','_qv_web_state','_qv_web_probe','_qv_web_page_shown']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','IDBFS','addRunDependency','removeRunDependency']"
    "SHELL:--shell-file ${_web}/shell.html" "SHELL:--pre-js ${_web}/pre.js"
    "SHELL:--exclude-file */contact-sheet.png" "SHELL:--exclude-file */app-icon" "SHELL:--exclude-file *-stamp"
    "SHELL:--preload-file ${QV_WEB_ASSETS}@/assets" "SHELL:--preload-file ${QV_WEB_FONT}@${QV_FONT_PATH}")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME "index"
    LINK_DEPENDS "${_web}/shell.html;${_web}/pre.js;${_web}/sdl-js-helpers.json")
endfunction()
