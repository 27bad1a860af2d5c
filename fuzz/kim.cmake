# Seeds for fuzz_kim and fuzz_kan: images and animations written by kimpack and kanpack from the
# small pictures the image decoders' seeds are made of (one with alpha, one of odd size).
set(kim_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kim)
set(kan_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kan)
set(picture_seeds ${CMAKE_BINARY_DIR}/fuzz-corpus)
add_custom_command(
  OUTPUT ${kim_corpus}/odd.kim ${kim_corpus}/alpha.kim ${kan_corpus}/two.kan
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kim_corpus} ${kan_corpus}
  COMMAND kimpack -q 50 ${picture_seeds}/jpeg/odd17x9.jpg ${kim_corpus}/odd.kim
  COMMAND kimpack -q 50 ${picture_seeds}/tga/raw32.tga ${kim_corpus}/alpha.kim
  COMMAND kanpack -fps 10 -loop -q 50 ${kan_corpus}/two.kan ${picture_seeds}/jpeg/odd17x9.jpg
          ${picture_seeds}/jpeg/odd17x9.jpg
  DEPENDS kimpack kanpack ${CMAKE_BINARY_DIR}/fuzz-corpus/.images
  COMMENT "Writing the kim and kan fuzz corpora"
  VERBATIM)
add_custom_target(fuzz_corpus_kim ALL
  DEPENDS ${kim_corpus}/odd.kim ${kim_corpus}/alpha.kim ${kan_corpus}/two.kan)
