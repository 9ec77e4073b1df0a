# The browser build's libraries: static archives in MERGELANE_WEB_PREFIX (made by
# tools/web-libs.sh from Debian's sources), and the header-only libraries from the machine's own
# headers. Each gets the target name the native build's find_package gives it, so the layers link
# the same names on both builds.
set(MERGELANE_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT EXISTS "${MERGELANE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "MERGELANE_WEB_PREFIX does not hold the browser's libraries: run tools/web.sh")
endif()

# The machine's header-only libraries, one link each, so that the rest of its /usr/include
# (glibc's own headers among them) stays out of the browser build.
set(_host_headers ${CMAKE_BINARY_DIR}/host_headers)
foreach(folder nlohmann CLI spdlog fmt tweeny fast_float)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "The header-only library /usr/include/${folder} is missing: run tools/web.sh")
  endif()
  if(NOT IS_SYMLINK ${_host_headers}/${folder})
    file(MAKE_DIRECTORY ${_host_headers})
    file(CREATE_LINK /usr/include/${folder} ${_host_headers}/${folder} SYMBOLIC)
  endif()
endforeach()

# Makes imported target `name` of the archives after LIBS (in link order) with the include
# folders after INCLUDES and the definitions after DEFINES.
function(mergelane_web_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;INCLUDES;DEFINES")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib ${arg_LIBS})
    list(APPEND libs ${MERGELANE_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

set(_inc ${MERGELANE_WEB_PREFIX}/include)
mergelane_web_target(SDL2::SDL2 LIBS SDL2 INCLUDES ${_inc}/SDL2)
mergelane_web_target(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES ${_inc}/SDL2)
mergelane_web_target(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype png16 z
                     INCLUDES ${_inc}/SDL2 ${_inc}/freetype2)
mergelane_web_target(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
                     INCLUDES ${_inc}/bullet)
mergelane_web_target(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${_inc})
mergelane_web_target(PNG::PNG LIBS png16 z INCLUDES ${_inc})
mergelane_web_target(nlohmann_json::nlohmann_json INCLUDES ${_host_headers})
mergelane_web_target(CLI11::CLI11 INCLUDES ${_host_headers})
mergelane_web_target(spdlog::spdlog INCLUDES ${_host_headers} DEFINES FMT_HEADER_ONLY)
# WebGL2 comes with the browser and the page has one thread: nothing to link for either.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The whole build: exceptions on (a bad file is caught as on the desktop), and sound only once
# the player has touched the page, as browsers allow. Exceptions are WebAssembly's own, which
# cost nothing until one is thrown (every browser since 2022 has them); the other kind routes
# each call that may throw through JavaScript, which made frames a third slower and the code
# 5% larger.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
add_compile_definitions(MERGELANE_AUDIO_AFTER_GESTURE)
include_directories(SYSTEM ${_host_headers})

# Code that runs once or rarely (building scenes, the program's options, services, files, the
# drive protocol) is built for size; the frame's code keeps the build's level (-O2).
function(mergelane_web_size_optimised)
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE -Os)
  endforeach()
endfunction()
