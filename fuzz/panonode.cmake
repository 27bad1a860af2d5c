# Seeds for fuzz_panonode: the sample game's panorama node files, the node files beside each
# scene.xml whose type is "pano", and those in panonode-seeds/, which name the panorama the
# target writes.
set(panonode_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/panonode)
file(GLOB_RECURSE panonode_scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
set(panonode_files)
foreach(scene IN LISTS panonode_scenes)
  get_filename_component(folder ${scene} DIRECTORY)
  file(GLOB nodes ${folder}/*.xml)
  foreach(node IN LISTS nodes)
    file(READ ${node} text)
    if(text MATCHES "type=\"pano\"")
      list(APPEND panonode_files ${node})
    endif()
  endforeach()
endforeach()
file(GLOB panonode_own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/panonode-seeds/*.xml)
list(APPEND panonode_files ${panonode_own})
set(panonode_copies)
foreach(node IN LISTS panonode_files)
  get_filename_component(name ${node} NAME)
  list(APPEND panonode_copies COMMAND ${CMAKE_COMMAND} -E copy ${node} ${panonode_corpus}/${name})
endforeach()
add_custom_command(
  OUTPUT ${panonode_corpus}/.seeds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${panonode_corpus}
  ${panonode_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${panonode_corpus}/.seeds
  DEPENDS ${panonode_files}
  COMMENT "Writing the panorama node fuzz corpus"
  VERBATIM)
add_custom_target(fuzz_corpus_panonode ALL DEPENDS ${panonode_corpus}/.seeds)
