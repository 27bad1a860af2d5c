# Seeds for fuzz_kpn: panoramas written by kpnpack from the image decoders' small seed pictures
# and the .kan corpus's animation: a cube alone, and a cube with a placed overlay, an overlay
# with alpha and an animated one.
set(kpn_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kpn)
set(kpn_picture ${CMAKE_BINARY_DIR}/fuzz-corpus/jpeg/odd17x9.jpg)
add_custom_command(
  OUTPUT ${kpn_corpus}/cube.kpn ${kpn_corpus}/overlays.kpn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kpn_corpus}
  COMMAND kpnpack -q 50 ${kpn_corpus}/cube.kpn ${kpn_picture} ${kpn_picture} ${kpn_picture}
          ${kpn_picture} ${kpn_picture} ${kpn_picture}
  COMMAND kpnpack -q 50 ${kpn_corpus}/overlays.kpn ${kpn_picture} ${kpn_picture} ${kpn_picture}
          ${kpn_picture} ${kpn_picture} ${kpn_picture}
          -node door 0:300,200:${kpn_picture} 2:1,2:${CMAKE_BINARY_DIR}/fuzz-corpus/kim/alpha.kim
          -node Lamp 4:700,760:${CMAKE_BINARY_DIR}/fuzz-corpus/kan/two.kan
  DEPENDS kpnpack ${CMAKE_BINARY_DIR}/fuzz-corpus/.images
          ${CMAKE_BINARY_DIR}/fuzz-corpus/kim/alpha.kim ${CMAKE_BINARY_DIR}/fuzz-corpus/kan/two.kan
  COMMENT "Writing the kpn fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_kpn ALL DEPENDS ${kpn_corpus}/cube.kpn ${kpn_corpus}/overlays.kpn)
