# Seeds for fuzz_kmv: two small movies written by kmvpack from ImageMagick pictures and a
# short lame soundtrack, one of several blocks and one of a single block.
set(kmv_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kmv)
set(kmv_work ${CMAKE_BINARY_DIR}/fuzz-work/kmv)
add_custom_command(
  OUTPUT ${kmv_corpus}/blocks.kmv ${kmv_corpus}/one.kmv
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kmv_corpus} ${kmv_work}
  COMMAND convert -size 32x16 xc:navy -fill yellow -draw "rectangle 2,2 12,12" -type TrueColor
          BMP3:${kmv_work}/a.bmp
  COMMAND convert -size 32x16 xc:navy -fill yellow -draw "rectangle 12,2 22,12" -type TrueColor
          BMP3:${kmv_work}/b.bmp
  COMMAND sox -q -n -r 44100 -c 1 ${kmv_work}/t.wav synth 0.1 sine 440
  COMMAND lame --quiet -m m -b 64 --resample 44.1 ${kmv_work}/t.wav ${kmv_work}/t.mp3
  COMMAND kmvpack -block 2 ${kmv_corpus}/blocks.kmv ${kmv_work}/t.mp3 ${kmv_work}/a.bmp
          ${kmv_work}/b.bmp ${kmv_work}/a.bmp ${kmv_work}/b.bmp ${kmv_work}/a.bmp
  COMMAND kmvpack -fps 10 ${kmv_corpus}/one.kmv ${kmv_work}/t.mp3 ${kmv_work}/b.bmp
          ${kmv_work}/a.bmp
  DEPENDS kmvpack
  COMMENT "Writing the kmv fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_kmv ALL DEPENDS ${kmv_corpus}/blocks.kmv ${kmv_corpus}/one.kmv)
