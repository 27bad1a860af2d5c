# Seeds of the image decoders' fuzz targets, written by the engine's own codecs.
set(image_seeds_stamp ${CMAKE_BINARY_DIR}/fuzz-corpus/.images)
add_custom_command(
  OUTPUT ${image_seeds_stamp}
  COMMAND imageseeds ${CMAKE_BINARY_DIR}/fuzz-corpus
  COMMAND ${CMAKE_COMMAND} -E touch ${image_seeds_stamp}
  DEPENDS imageseeds
  COMMENT "Writing the image decoders' fuzz seeds"
  VERBATIM)
add_custom_target(fuzz_seeds_images ALL DEPENDS ${image_seeds_stamp})
