# Seeds for fuzz_scene: the sample game's scene files (named after their scene folders, since
# every one is called scene.xml).
file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/scene.xml)
set(scene_seeds)
foreach(scene IN LISTS scene_files)
  get_filename_component(folder ${scene} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  list(APPEND scene_seeds ${scene} ${folder}.xml)
endforeach()
copy_fuzz_seeds(scene scene ${scene_seeds})
