# The sdl backend's pictures and fonts, which need no SDL: libpng,
# libjpeg-turbo and giflib, FreeType and fontconfig, over the memory canvas,
# the checks and the current directory. A target of its own, built into the
# backend's platform library and by the picture fuzzer (fuzz/) alike:
#   include(platform/sdl/picture_path.cmake) after platform/checks, raster
#   and posix have defined their targets.
find_package(PkgConfig REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

add_library(platform_sdl_pictures INTERFACE)
target_sources(platform_sdl_pictures INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/picture_decoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas_font_freetype.cpp
)
target_link_libraries(platform_sdl_pictures INTERFACE platform_raster platform_checks platform_posix
  PNG::PNG JPEG::JPEG GIF::GIF PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
