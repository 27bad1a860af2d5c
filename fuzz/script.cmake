# Seeds for fuzz_script (the parser) and fuzz_script_run (the executor), the same documents for
# both: the script parser's golden fixture, which holds every keyword and block, and the sample
# game's scene files with their entry lists and functions (named after their scene folders,
# since every one is called scene.xml).
set(script_golden ${PROJECT_SOURCE_DIR}/tests/world/data/script_golden.xml)
file(GLOB_RECURSE script_scenes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
foreach(target IN ITEMS script script_run)
  set(script_seeds ${script_golden} golden.xml)
  foreach(scene IN LISTS script_scenes)
    get_filename_component(folder ${scene} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    list(APPEND script_seeds ${scene} ${folder}.xml)
  endforeach()
  copy_fuzz_seeds(${target} ${target} ${script_seeds})
endforeach()
