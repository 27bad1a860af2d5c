# Seeds for fuzz_standnode: the sample game's stand node files, the node files beside each
# scene.xml whose type is "stand".
set(standnode_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/standnode)
file(GLOB_RECURSE standnode_scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
set(standnode_files)
foreach(scene IN LISTS standnode_scenes)
  get_filename_component(folder ${scene} DIRECTORY)
  file(GLOB nodes ${folder}/*.xml)
  foreach(node IN LISTS nodes)
    file(READ ${node} text)
    if(text MATCHES "type=\"stand\"")
      list(APPEND standnode_files ${node})
    endif()
  endforeach()
endforeach()
set(standnode_copies)
foreach(node IN LISTS standnode_files)
  get_filename_component(name ${node} NAME)
  list(APPEND standnode_copies COMMAND ${CMAKE_COMMAND} -E copy ${node} ${standnode_corpus}/${name})
endforeach()
add_custom_command(
  OUTPUT ${standnode_corpus}/.seeds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${standnode_corpus}
  ${standnode_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${standnode_corpus}/.seeds
  DEPENDS ${standnode_files}
  COMMENT "Writing the stand node fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_standnode ALL DEPENDS ${standnode_corpus}/.seeds)
