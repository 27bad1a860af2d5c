# Seeds for fuzz_standnode and fuzz_panonode: the sample game's node files of each type, those
# beside each scene.xml whose type is "stand" or "pano", and the files in <target>-seeds/ where
# there is one (the panorama node's seeds name the panorama file its target writes).
file(GLOB_RECURSE node_scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
foreach(kind IN ITEMS stand pano)
  set(target ${kind}node)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
  set(files)
  foreach(scene IN LISTS node_scenes)
    get_filename_component(folder ${scene} DIRECTORY)
    file(GLOB nodes ${folder}/*.xml)
    foreach(node IN LISTS nodes)
      file(READ ${node} text)
      if(text MATCHES "type=\"${kind}\"")
        list(APPEND files ${node})
      endif()
    endforeach()
  endforeach()
  file(GLOB own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${target}-seeds/*.xml)
  list(APPEND files ${own})
  set(copies)
  foreach(node IN LISTS files)
    get_filename_component(name ${node} NAME)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${node} ${corpus}/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${corpus}/.seeds
    COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus}
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E touch ${corpus}/.seeds
    DEPENDS ${files}
    COMMENT "Writing the ${kind} node fuzz corpus"
    VERBATIM)
  add_custom_target(fuzz_corpus_${target} ALL DEPENDS ${corpus}/.seeds)
endforeach()
