# libjpeg-turbo: the JPEG library behind the codec's entry table, used only inside src/platform/.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
target_link_libraries(vorn_platform PRIVATE PkgConfig::JPEG)
