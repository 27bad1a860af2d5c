# Seeds for fuzz_script (the parser) and fuzz_script_run (the executor), the same documents for
# both: the script parser's golden fixture, which holds every keyword and block, and the sample
# game's scene files with their entry lists and functions (named after their scene folders,
# since every one is called scene.xml).
set(script_golden ${PROJECT_SOURCE_DIR}/tests/world/data/script_golden.xml)
file(GLOB_RECURSE script_scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
foreach(target IN ITEMS script script_run)
  set(script_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
  set(script_copies COMMAND ${CMAKE_COMMAND} -E copy ${script_golden} ${script_corpus}/golden.xml)
  foreach(scene IN LISTS script_scenes)
    get_filename_component(folder ${scene} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    list(APPEND script_copies COMMAND ${CMAKE_COMMAND} -E copy ${scene} ${script_corpus}/${folder}.xml)
  endforeach()
  add_custom_command(
    OUTPUT ${script_corpus}/.seeds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${script_corpus}
    ${script_copies}
    COMMAND ${CMAKE_COMMAND} -E touch ${script_corpus}/.seeds
    DEPENDS ${script_golden} ${script_scenes}
    COMMENT "Writing the ${target} fuzz corpus"
    VERBATIM)
  add_custom_target(fuzz_corpus_${target} ALL DEPENDS ${script_corpus}/.seeds)
endforeach()
