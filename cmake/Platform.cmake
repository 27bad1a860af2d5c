# System libraries behind src/platform/ and the readers that need them.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(vorn_platform PRIVATE PkgConfig::SDL2)
target_link_libraries(vorn_platform PUBLIC Threads::Threads)
