# Seeds for fuzz_scene: the sample game's scene files (named after their scene folders, since
# every one is called scene.xml).
set(scene_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/scene)
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
set(scene_copies)
foreach(scene IN LISTS scene_files)
  get_filename_component(folder ${scene} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  list(APPEND scene_copies COMMAND ${CMAKE_COMMAND} -E copy ${scene} ${scene_corpus}/${folder}.xml)
endforeach()
add_custom_command(
  OUTPUT ${scene_corpus}/.seeds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${scene_corpus}
  ${scene_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${scene_corpus}/.seeds
  DEPENDS ${scene_files}
  COMMENT "Writing the scene fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_scene ALL DEPENDS ${scene_corpus}/.seeds)
