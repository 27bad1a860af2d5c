# Seeds for fuzz_screens: a screens list, a NUL, a screen file, a NUL and a hints file; kept in
# fuzz/screens-seeds, together with the sample's lists.
set(screens_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/screens)
set(screens_seed_dir ${CMAKE_CURRENT_SOURCE_DIR}/screens-seeds)
set(screens_sample ${PROJECT_SOURCE_DIR}/sample/System/screens)
set(screens_seeds ${screens_corpus}/widgets.txt ${screens_corpus}/kinds.txt
                  ${screens_corpus}/adventure.txt ${screens_corpus}/main.txt)
add_custom_command(
  OUTPUT ${screens_seeds}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${screens_corpus}
  COMMAND ${CMAKE_COMMAND} -E copy ${screens_seed_dir}/widgets.txt ${screens_seed_dir}/kinds.txt
          ${screens_seed_dir}/adventure.txt ${screens_corpus}
  COMMAND sh -c "{ cat \"$1\"; printf '\\000'; cat \"$2\"; } > \"$3\"" sh
          ${screens_sample}/main.xml ${screens_sample}/main_menu.xml ${screens_corpus}/main.txt
  DEPENDS ${screens_seed_dir}/widgets.txt ${screens_seed_dir}/kinds.txt
          ${screens_seed_dir}/adventure.txt ${screens_sample}/main.xml
          ${screens_sample}/main_menu.xml
  COMMENT "Writing the screens fuzz seeds"
  VERBATIM)
add_custom_target(fuzz_corpus_screens ALL DEPENDS ${screens_seeds})
