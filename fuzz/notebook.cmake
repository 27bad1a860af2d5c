# Seeds for fuzz_notebook: the sample level's notebook and its note texts. For fuzz_messages:
# both messages.xml files. For fuzz_document_title: both copies of the keeper's letter. For
# fuzz_notebook_state and fuzz_documents_state: the blocks saveblock writes for the sample's
# notes and documents, empty and with entries.
set(notebook_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/notebook)
set(messages_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/messages)
set(document_title_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/document_title)
set(notebook_state_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/notebook_state)
set(documents_state_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/documents_state)
set(sample_level ${PROJECT_SOURCE_DIR}/sample/level_03)
set(notebook_file ${sample_level}/notebook.xml)
set(notebook_outputs
    ${notebook_corpus}/notebook.xml ${notebook_corpus}/notebook_en.xml
    ${notebook_corpus}/notebook_de.xml ${messages_corpus}/messages.xml
    ${messages_corpus}/messages_de.xml ${document_title_corpus}/letter.xml
    ${document_title_corpus}/letter_de.xml ${notebook_state_corpus}/empty.bin
    ${notebook_state_corpus}/played.bin ${documents_state_corpus}/empty.bin
    ${documents_state_corpus}/played.bin)
add_custom_command(
  OUTPUT ${notebook_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${notebook_corpus} ${messages_corpus}
          ${document_title_corpus} ${notebook_state_corpus} ${documents_state_corpus}
  COMMAND ${CMAKE_COMMAND} -E copy ${notebook_file} ${notebook_corpus}/notebook.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_level}/lang/en/notebook_en.xml
          ${notebook_corpus}/notebook_en.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_level}/lang/de/notebook_de.xml
          ${notebook_corpus}/notebook_de.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/sample/System/messages.xml
          ${messages_corpus}/messages.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/sample/System-lang/de/messages.xml
          ${messages_corpus}/messages_de.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_level}/Globals/letter.xml
          ${document_title_corpus}/letter.xml
  COMMAND ${CMAKE_COMMAND} -E copy ${sample_level}/lang/de/Globals/letter.xml
          ${document_title_corpus}/letter_de.xml
  COMMAND saveblock notebook ${notebook_file} ${notebook_state_corpus}/empty.bin
  COMMAND saveblock notebook ${notebook_file} ${notebook_state_corpus}/played.bin clock arrival
          letter
  COMMAND saveblock documents ${documents_state_corpus}/empty.bin
  COMMAND saveblock documents ${documents_state_corpus}/played.bin level_03\\letter
          level_03\\rules
  DEPENDS saveblock ${notebook_file} ${sample_level}/lang/en/notebook_en.xml
          ${sample_level}/lang/de/notebook_de.xml ${PROJECT_SOURCE_DIR}/sample/System/messages.xml
          ${PROJECT_SOURCE_DIR}/sample/System-lang/de/messages.xml
          ${sample_level}/Globals/letter.xml ${sample_level}/lang/de/Globals/letter.xml
  COMMENT "Writing the notebook, messages and documents fuzz corpora"
  VERBATIM)
add_custom_target(fuzz_corpus_notebook ALL DEPENDS ${notebook_outputs})
