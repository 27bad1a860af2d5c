# SDL_ttf with the DejaVu Sans faces: the text of the exception report window, inside
# src/platform/ only.
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
target_link_libraries(vorn_platform PRIVATE PkgConfig::SDL2_TTF)
set(VORN_FONT_FOLDER "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf (fonts-dejavu-core)")
target_compile_definitions(vorn_platform PRIVATE VORN_FONT_FOLDER="${VORN_FONT_FOLDER}")
