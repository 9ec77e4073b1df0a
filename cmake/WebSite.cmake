# The browser build's program: mergelane.js, mergelane.wasm and mergelane.data (the packaged
# assets and the fonts at /assets), for a page of our own (app/web) that defines `Module` first.
set(MERGELANE_WEB_ASSETS "" CACHE PATH "Folder of the assets to pack, fonts included (tools/web.sh makes it)")
if(NOT IS_DIRECTORY "${MERGELANE_WEB_ASSETS}")
  message(FATAL_ERROR "MERGELANE_WEB_ASSETS is not a folder: run tools/web.sh")
endif()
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
  -lidbfs.js
  --preload-file ${MERGELANE_WEB_ASSETS}@/assets)
set_target_properties(mergelane PROPERTIES SUFFIX ".js")
# The data file is made at link time from the assets folder; a change there relinks.
file(GLOB_RECURSE _web_assets CONFIGURE_DEPENDS ${MERGELANE_WEB_ASSETS}/*)
set_property(TARGET mergelane APPEND PROPERTY LINK_DEPENDS ${_web_assets})
