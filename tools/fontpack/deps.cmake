# The font writer renders its glyphs with FreeType (libfreetype-dev).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(fontpack PRIVATE PkgConfig::FREETYPE)
