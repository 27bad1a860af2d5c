# Seeds for fuzz_save: whole save files savetool writes from the descriptions in save-seeds.
set(save_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/save)
set(save_seeds ${CMAKE_CURRENT_SOURCE_DIR}/save-seeds)
set(save_outputs ${save_corpus}/scene.sav ${save_corpus}/closeup.sav ${save_corpus}/empty.sav)
add_custom_command(
  OUTPUT ${save_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${save_corpus}
  COMMAND savetool write ${save_seeds}/scene.txt ${save_corpus}/scene.sav
  COMMAND savetool write ${save_seeds}/closeup.txt ${save_corpus}/closeup.sav
  COMMAND savetool write ${save_seeds}/empty.txt ${save_corpus}/empty.sav
  DEPENDS savetool ${save_seeds}/scene.txt ${save_seeds}/closeup.txt ${save_seeds}/empty.txt
  COMMENT "Writing the save fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_save ALL DEPENDS ${save_outputs})
