# Seeds for fuzz_level: the sample's level.xml followed by a NUL and each of its language files.
set(level_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/level)
set(level_source ${PROJECT_SOURCE_DIR}/sample/level_03)
set(level_seeds)
foreach(suffix en de)
  set(seed ${level_corpus}/level_${suffix}.xml)
  add_custom_command(
    OUTPUT ${seed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${level_corpus}
    COMMAND sh -c "{ cat \"$1\"; printf '\\000'; cat \"$2\"; } > \"$3\"" sh
            ${level_source}/level.xml ${level_source}/lang/${suffix}/level_${suffix}.xml ${seed}
    DEPENDS ${level_source}/level.xml ${level_source}/lang/${suffix}/level_${suffix}.xml
    COMMENT "Writing the level fuzz seed for ${suffix}"
    VERBATIM)
  list(APPEND level_seeds ${seed})
endforeach()
add_custom_target(fuzz_corpus_level ALL DEPENDS ${level_seeds})
