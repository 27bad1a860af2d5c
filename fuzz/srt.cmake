# Seeds for fuzz_srt: the sample's subtitle tracks of the clock cutscene.
set(srt_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/srt)
set(srt_source ${PROJECT_SOURCE_DIR}/sample/level_03/lang)
set(srt_seeds ${srt_corpus}/clock_en.srt ${srt_corpus}/clock_de.srt)
add_custom_command(
  OUTPUT ${srt_seeds}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${srt_corpus}
  COMMAND ${CMAKE_COMMAND} -E copy ${srt_source}/en/Movie/clock_en.srt
          ${srt_source}/de/Movie/clock_de.srt ${srt_corpus}
  DEPENDS ${srt_source}/en/Movie/clock_en.srt ${srt_source}/de/Movie/clock_de.srt
  COMMENT "Writing the SRT fuzz seeds"
  VERBATIM)
add_custom_target(fuzz_corpus_srt ALL DEPENDS ${srt_seeds})

# Seeds for fuzz_narrations: the sample's narrations file, a NUL, each language's subtitles
# file, a NUL and a save block that marks the first narration played.
set(narrations_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/narrations)
set(narrations_source ${PROJECT_SOURCE_DIR}/sample/level_03)
set(narrations_seeds)
foreach(suffix en de)
  set(seed ${narrations_corpus}/narrations_${suffix})
  set(subtitles ${narrations_source}/lang/${suffix}/Narration/narration_${suffix}.xml)
  add_custom_command(
    OUTPUT ${seed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${narrations_corpus}
    COMMAND sh -c "{ cat \"$1\"; printf '\\000'; cat \"$2\"; printf '\\000\\001\\000\\000\\000\\013\\000desk_first\\000\\001'; } > \"$3\"" sh
            ${narrations_source}/narrations.xml ${subtitles} ${seed}
    DEPENDS ${narrations_source}/narrations.xml ${subtitles}
    COMMENT "Writing the narrations fuzz seed for ${suffix}"
    VERBATIM)
  list(APPEND narrations_seeds ${seed})
endforeach()
add_custom_target(fuzz_corpus_narrations ALL DEPENDS ${narrations_seeds})
