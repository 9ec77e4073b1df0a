# The browser build's program: mergelane.js, mergelane.wasm and mergelane.data (the packaged
# assets and the fonts at /assets), for a page of our own (app/web) that defines `Module` first.
set(MERGELANE_WEB_ASSETS "" CACHE PATH "Folder of the assets to pack, fonts included (tools/web.sh makes it)")
if(NOT IS_DIRECTORY "${MERGELANE_WEB_ASSETS}")
  message(FATAL_ERROR "MERGELANE_WEB_ASSETS is not a folder: run tools/web.sh")
endif()
set(MERGELANE_WEB_FONTS "" CACHE PATH "Folder of the fonts to pack (tools/web.sh makes it)")
if(NOT IS_DIRECTORY "${MERGELANE_WEB_FONTS}")
  message(FATAL_ERROR "MERGELANE_WEB_FONTS is not a folder: run tools/web.sh")
endif()
# The fonts go where the game looks for them on Debian.
# (SHELL: keeps each pair whole: CMake drops repeated options.)
set(_packed "SHELL:--preload-file ${MERGELANE_WEB_ASSETS}@/assets"
    "SHELL:--preload-file ${MERGELANE_WEB_FONTS}@/usr/share/fonts/truetype/dejavu")
# Their names start with '$', which no shell or build file passes through unharmed: in a file.
set(_runtime_helpers ${CMAKE_BINARY_DIR}/web_runtime_helpers.json)
file(WRITE ${_runtime_helpers} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(_exports _main _mergelane_drive _mergelane_back _mergelane_sound_allowed)
list(JOIN _exports "," _exports)
target_link_options(mergelane PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=${_exports}
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  # SDL's audio calls these helpers of emscripten's runtime, which link only when asked for.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_runtime_helpers}
  -lidbfs.js
  ${_packed})
set_target_properties(mergelane PROPERTIES SUFFIX ".js")
# The data file is made at link time from the assets folder; a change there relinks.
file(GLOB_RECURSE _web_assets CONFIGURE_DEPENDS ${MERGELANE_WEB_ASSETS}/* ${MERGELANE_WEB_FONTS}/*)
set_property(TARGET mergelane APPEND PROPERTY LINK_DEPENDS ${_web_assets})

# The awake board's frame, timed by the same program as natively, for the browser benchmark.
mergelane_include_root(mergelane_bench bench)
add_executable(awake_frame ${CMAKE_SOURCE_DIR}/bench/browser/awake_frame.cpp)
target_include_directories(awake_frame PRIVATE ${MERGELANE_INCLUDE_ROOTS}/mergelane_bench)
target_link_libraries(awake_frame PRIVATE mergelane_scenes)
target_link_options(awake_frame PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432 ${_packed})
set_target_properties(awake_frame PROPERTIES SUFFIX ".js" EXCLUDE_FROM_ALL ON)
set_property(TARGET awake_frame APPEND PROPERTY LINK_DEPENDS ${_web_assets})
