# Seeds for fuzz_gui_lists: the sample's cursor list after "c" and its font list after "f".
set(gui_lists_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/gui_lists)
set(gui_lists_seeds)
foreach(pair "c;cursors/cursors.xml" "f;fonts/fonts.xml")
  list(GET pair 0 selector)
  list(GET pair 1 list_file)
  get_filename_component(list_name ${list_file} NAME)
  set(seed ${gui_lists_corpus}/${list_name})
  add_custom_command(
    OUTPUT ${seed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gui_lists_corpus}
    COMMAND sh -c "{ printf '%s' \"$1\"; cat \"$2\"; } > \"$3\"" sh
            ${selector} ${PROJECT_SOURCE_DIR}/sample/System/${list_file} ${seed}
    DEPENDS ${PROJECT_SOURCE_DIR}/sample/System/${list_file}
    COMMENT "Writing the GUI list fuzz seed ${list_name}"
    VERBATIM)
  list(APPEND gui_lists_seeds ${seed})
endforeach()
add_custom_target(fuzz_corpus_gui_lists ALL DEPENDS ${gui_lists_seeds})
