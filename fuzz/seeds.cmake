# Seeds written from files kept in the sources and the sample: settings files for fuzz_profile
# and fuzz_ini, XML documents (the sample's languages.xml among them) for fuzz_xml, and the
# .kim corpus's images for fuzz_kim_size.
set(text_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus)
set(ini_seeds ${CMAKE_CURRENT_SOURCE_DIR}/ini-seeds)
set(xml_seeds ${CMAKE_CURRENT_SOURCE_DIR}/xml-seeds)
set(text_outputs
  ${text_corpus}/profile/VORN.ini ${text_corpus}/profile/odd.ini
  ${text_corpus}/ini/VORN.ini ${text_corpus}/ini/odd.ini
  ${text_corpus}/xml/attributes.xml ${text_corpus}/xml/languages.xml
  ${text_corpus}/kim_size/odd.kim ${text_corpus}/kim_size/alpha.kim)
add_custom_command(
  OUTPUT ${text_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${text_corpus}/profile ${text_corpus}/ini
          ${text_corpus}/xml ${text_corpus}/kim_size
  COMMAND ${CMAKE_COMMAND} -E copy ${ini_seeds}/VORN.ini ${ini_seeds}/odd.ini
          ${text_corpus}/profile
  COMMAND ${CMAKE_COMMAND} -E copy ${ini_seeds}/VORN.ini ${ini_seeds}/odd.ini ${text_corpus}/ini
  COMMAND ${CMAKE_COMMAND} -E copy ${xml_seeds}/attributes.xml
          ${PROJECT_SOURCE_DIR}/sample/languages.xml ${text_corpus}/xml
  COMMAND ${CMAKE_COMMAND} -E copy ${text_corpus}/kim/odd.kim ${text_corpus}/kim/alpha.kim
          ${text_corpus}/kim_size
  DEPENDS ${ini_seeds}/VORN.ini ${ini_seeds}/odd.ini ${xml_seeds}/attributes.xml
          ${PROJECT_SOURCE_DIR}/sample/languages.xml ${text_corpus}/kim/odd.kim
          ${text_corpus}/kim/alpha.kim
  COMMENT "Writing the settings, XML and .kim size fuzz corpora"
  VERBATIM)
add_custom_target(fuzz_corpus_text ALL DEPENDS ${text_outputs})
