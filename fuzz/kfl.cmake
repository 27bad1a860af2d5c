# Seeds for fuzz_kfl: small packages written by kflpack, one with a root folder and subfolders,
# one of files that sit directly in Data.
set(kfl_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/kfl)
set(kfl_seeds ${CMAKE_CURRENT_SOURCE_DIR}/kfl-seeds)
file(GLOB_RECURSE kfl_seed_inputs CONFIGURE_DEPENDS ${kfl_seeds}/*)
add_custom_command(
  OUTPUT ${kfl_corpus}/system.kfl ${kfl_corpus}/root.kfl
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kfl_corpus}
  COMMAND kflpack ${kfl_seeds}/system ${kfl_corpus}/system.kfl system
  COMMAND kflpack ${kfl_seeds}/root ${kfl_corpus}/root.kfl ""
  DEPENDS kflpack ${kfl_seed_inputs}
  COMMENT "Writing the kfl fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_kfl ALL DEPENDS ${kfl_corpus}/system.kfl ${kfl_corpus}/root.kfl)
