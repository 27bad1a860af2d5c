# xvidcore 1.x: the MPEG-4 video codec. The program uses its decoder only inside the movie
# library's VideoDecoder; the kmvpack writer uses its encoder, and so do the test, fuzz and
# benchmark programs that write movies through the writer's header.
find_path(XVID_INCLUDE_DIR xvid.h REQUIRED)
find_library(XVID_LIBRARY xvidcore REQUIRED)
add_library(vorn::xvidcore INTERFACE IMPORTED)
target_include_directories(vorn::xvidcore SYSTEM INTERFACE ${XVID_INCLUDE_DIR})
target_link_libraries(vorn::xvidcore INTERFACE ${XVID_LIBRARY})
target_link_libraries(vorn_movie PRIVATE vorn::xvidcore)

# The writer's users are made later in the configure run: link them at its end.
function(vorn_link_xvid_writers)
  foreach(target IN ITEMS kmvpack movie_tests app_tests fuzz_kmv bench_movie_decode)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE vorn::xvidcore)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorn_link_xvid_writers)
