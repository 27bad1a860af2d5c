# Seeds for fuzz_kms: the sample crate (two meshes, two slots, normals from the file) and a
# cube without normals or uvs, both converted by kmspack.
set(kms_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kms)
set(kms_cube_obj ${CMAKE_BINARY_DIR}/fuzz-corpus/kms-cube.obj)
file(WRITE ${kms_cube_obj}
  "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
  "o cube\nusemtl a\nf 5 6 7 8\nf 2 1 4 3\nusemtl b\nf 6 2 3 7\nf 1 5 8 4\nf 8 7 3 4\nf 1 2 6 5\n")
add_custom_command(
  OUTPUT ${kms_corpus}/crate.kms ${kms_corpus}/cube.kms
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kms_corpus}
  COMMAND kmspack ${PROJECT_SOURCE_DIR}/sample/level_03/Models/crate.obj ${kms_corpus}/crate.kms
  COMMAND kmspack ${kms_cube_obj} ${kms_corpus}/cube.kms
  DEPENDS kmspack ${PROJECT_SOURCE_DIR}/sample/level_03/Models/crate.obj
  COMMENT "Writing the kms fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_kms ALL DEPENDS ${kms_corpus}/crate.kms ${kms_corpus}/cube.kms)
