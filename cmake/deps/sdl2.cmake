# SDL2: window, input, message boxes and sound output, used only inside src/platform/.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(vorn_platform PRIVATE PkgConfig::SDL2)
target_link_libraries(vorn_platform PUBLIC Threads::Threads)
