# Seeds for fuzz_material: the sample crate's library, and one with a declaration, a file and a
# colour in one material, a second texture child and an unknown child.
set(material_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/material)
file(MAKE_DIRECTORY ${material_corpus})
file(WRITE ${material_corpus}/mixed.mat
  "<?xml version=\"1.0\"?>\n<materials>\n"
  "  <material name=\"both\"><texture file=\"a.jpg\"/><color rgba=\"1,0,0,0.5\"/></material>\n"
  "  <material name=\"two\"><texture file=\"b\"/><texture file=\"c.tga\"/></material>\n"
  "  <light/><material/>\n</materials>\n")
configure_file(${PROJECT_SOURCE_DIR}/sample/level_03/Models/crate.mat ${material_corpus}/crate.mat
  COPYONLY)
