# Seeds for fuzz_ksa: the sample signpost's animation (SA12: rigid and skinned records, hidden
# keys), an SA10 skeleton with one mesh a bone and an SA11 one with a bone without keys, all
# written by ksapack.
set(ksa_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/ksa)
set(ksa_sa10_text ${CMAKE_BINARY_DIR}/fuzz-corpus/ksa-sa10.txt)
set(ksa_sa11_text ${CMAKE_BINARY_DIR}/fuzz-corpus/ksa-sa11.txt)
file(WRITE ${ksa_sa10_text}
  "ksa SA10 1.5\nbone root\n  meshes 1\n  key 0\n  key 1.5 at 0 1 0 turn 0 0 1 30\n"
  "bone tip parent root\n  rest at 1 0 0\n  meshes 0\n  key 0\n  key 1 rot 0 0.38 0 0.92\n"
  "skinned a\n  vertex 0 root 1\n  vertex 1 root 0.5 tip 0.5\n  vertex 2 tip 1\n"
  "rigid b bone tip\n  unused 1 2 3\n")
file(WRITE ${ksa_sa11_text}
  "ksa SA11 2\nbone post\n  meshes 0 1\nbone root parent post\n  rest at 0 2 0 turn 1 0 0 10\n"
  "  meshes 1\n  key 0\n  key 2 at 0 3 0\nrigid a bone post\nskinned b\n  vertex 4 root 1\n"
  "  vertex 7 post 0.25 root 0.75\n")
add_custom_command(
  OUTPUT ${ksa_corpus}/signpost.ksa ${ksa_corpus}/sa10.ksa ${ksa_corpus}/sa11.ksa
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ksa_corpus}
  COMMAND ksapack ${PROJECT_SOURCE_DIR}/sample/level_03/Models/signpost.ksa.txt
    ${ksa_corpus}/signpost.ksa
  COMMAND ksapack ${ksa_sa10_text} ${ksa_corpus}/sa10.ksa
  COMMAND ksapack ${ksa_sa11_text} ${ksa_corpus}/sa11.ksa
  DEPENDS ksapack ${PROJECT_SOURCE_DIR}/sample/level_03/Models/signpost.ksa.txt
  COMMENT "Writing the ksa fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_ksa ALL
  DEPENDS ${ksa_corpus}/signpost.ksa ${ksa_corpus}/sa10.ksa ${ksa_corpus}/sa11.ksa)
