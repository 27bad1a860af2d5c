# Seeds for fuzz_items: the sample level's items file after "i", its English tips after "t",
# its rules file after "r", and after "b" the inventory blocks saveblock writes for those items:
# the start of the level, and with the key and the gem taken.
set(items_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/items)
set(items_seeds)
foreach(pair "i;items.xml" "t;lang/en/Items/items_en.xml" "r;globals.xml")
  list(GET pair 0 selector)
  list(GET pair 1 seed_file)
  get_filename_component(seed_name ${seed_file} NAME)
  set(seed ${items_corpus}/${selector}-${seed_name})
  prefixed_fuzz_seed(${seed} ${selector} ${PROJECT_SOURCE_DIR}/sample/level_03/${seed_file} "items")
  list(APPEND items_seeds ${seed})
endforeach()
set(items_file ${PROJECT_SOURCE_DIR}/sample/level_03/items.xml)
foreach(pair "start;" "taken;key gem")
  list(GET pair 0 seed_name)
  list(GET pair 1 taken)
  separate_arguments(taken)
  set(block ${CMAKE_CURRENT_BINARY_DIR}/items-${seed_name}.block)
  set(seed ${items_corpus}/b-${seed_name}.bin)
  add_custom_command(
    OUTPUT ${block}
    COMMAND saveblock inventory ${items_file} ${block} ${taken}
    DEPENDS saveblock ${items_file}
    COMMENT "Writing the inventory block ${seed_name}"
    VERBATIM)
  prefixed_fuzz_seed(${seed} b ${block} "inventory block")
  list(APPEND items_seeds ${seed})
endforeach()
add_custom_target(fuzz_corpus_items ALL DEPENDS ${items_seeds})
