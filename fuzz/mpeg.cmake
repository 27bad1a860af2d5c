# Seeds for fuzz_mpeg and fuzz_mpeg_layer3: the sample game's sounds (the start of its theme)
# and a short VBR file, made with sox and lame by mpeg-seeds.sh.
set(mpeg_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus)
set(mpeg_seeds
  ${mpeg_corpus}/mpeg/theme-start.mp3 ${mpeg_corpus}/mpeg/chime.wav ${mpeg_corpus}/mpeg/vbr.mp3
  ${mpeg_corpus}/mpeg_layer3/theme-start.mp3 ${mpeg_corpus}/mpeg_layer3/vbr.mp3)
add_custom_command(
  OUTPUT ${mpeg_seeds}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/mpeg-seeds.sh ${mpeg_corpus}
          ${PROJECT_SOURCE_DIR}/sample
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/mpeg-seeds.sh ${PROJECT_SOURCE_DIR}/sample/make-sounds.sh
  COMMENT "Writing the MPEG audio fuzz corpora"
  VERBATIM)
add_custom_target(fuzz_corpus_mpeg ALL DEPENDS ${mpeg_seeds})
