# The Layer III benchmark times libmpg123 as its baseline in the same run.
function(vorn_link_mpg123_layer3_bench)
  if(TARGET bench_mpeg_layer3)
    pkg_check_modules(MPG123_BENCH REQUIRED IMPORTED_TARGET libmpg123)
    target_link_libraries(bench_mpeg_layer3 PRIVATE PkgConfig::MPG123_BENCH)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorn_link_mpg123_layer3_bench)
