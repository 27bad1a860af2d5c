# Seeds for fuzz_items: the sample level's items file after "i", its English tips after "t",
# its rules file after "r".
set(items_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/items)
set(items_seeds)
foreach(pair "i;items.xml" "t;lang/en/Items/items_en.xml" "r;globals.xml")
  list(GET pair 0 selector)
  list(GET pair 1 seed_file)
  get_filename_component(seed_name ${seed_file} NAME)
  set(seed ${items_corpus}/${selector}-${seed_name})
  add_custom_command(
    OUTPUT ${seed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${items_corpus}
    COMMAND sh -c "{ printf '%s' \"$1\"; cat \"$2\"; } > \"$3\"" sh
            ${selector} ${PROJECT_SOURCE_DIR}/sample/level_03/${seed_file} ${seed}
    DEPENDS ${PROJECT_SOURCE_DIR}/sample/level_03/${seed_file}
    COMMENT "Writing the items fuzz seed ${seed_name}"
    VERBATIM)
  list(APPEND items_seeds ${seed})
endforeach()
add_custom_target(fuzz_corpus_items ALL DEPENDS ${items_seeds})
