# Seeds for fuzz_variables: the sample level's variables file. Seeds for fuzz_variables_state:
# the variables blocks varblock writes for that file, with its defaults and with values set.
set(variables_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/variables)
set(variables_state_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/variables_state)
set(variables_file ${PROJECT_SOURCE_DIR}/sample/level_03/variables.xml)
add_custom_command(
  OUTPUT ${variables_corpus}/level_03.xml ${variables_state_corpus}/defaults.bin
         ${variables_state_corpus}/played.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${variables_corpus} ${variables_state_corpus}
  COMMAND ${CMAKE_COMMAND} -E copy ${variables_file} ${variables_corpus}/level_03.xml
  COMMAND varblock ${variables_file} ${variables_state_corpus}/defaults.bin
  COMMAND varblock ${variables_file} ${variables_state_corpus}/played.bin hall.visits=3
          hall.mood=2 hall.lamp=1 system.clock=-7 shelf.box.open=1
  DEPENDS varblock ${variables_file}
  COMMENT "Writing the variables fuzz corpora"
  VERBATIM)
add_custom_target(fuzz_corpus_variables ALL
  DEPENDS ${variables_corpus}/level_03.xml ${variables_state_corpus}/defaults.bin
          ${variables_state_corpus}/played.bin)
