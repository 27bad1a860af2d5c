# Seeds for fuzz_font: two small fonts written by fontpack from the DejaVu faces.
set(font_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/font)
set(font_faces /usr/share/fonts/truetype/dejavu)
add_custom_command(
  OUTPUT ${font_corpus}/sans8.kfn ${font_corpus}/serif6.kfn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_corpus}
  COMMAND fontpack ${font_faces}/DejaVuSans.ttf 8 ${font_corpus}/sans8.kfn
  COMMAND fontpack ${font_faces}/DejaVuSerif.ttf 6 ${font_corpus}/serif6.kfn
  DEPENDS fontpack
  COMMENT "Writing the font fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_font ALL DEPENDS ${font_corpus}/sans8.kfn ${font_corpus}/serif6.kfn)
