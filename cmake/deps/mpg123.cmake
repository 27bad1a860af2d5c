# libmpg123: the reference MPEG audio decoder that the tests and benchmarks compare against.
# The program's libraries never link it; only the test and benchmark programs named below do.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
add_library(vorn::mpg123 INTERFACE IMPORTED)
target_link_libraries(vorn::mpg123 INTERFACE PkgConfig::MPG123)

# The test and benchmark targets are made later in the configure run: link them at its end.
function(vorn_link_mpg123_reference)
  foreach(target IN ITEMS audio_tests bench_mpeg_layer2 bench_mpeg_layer3)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE vorn::mpg123)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorn_link_mpg123_reference)
