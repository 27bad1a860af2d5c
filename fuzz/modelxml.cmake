# Seeds for fuzz_modelxml: the sample signpost's model file, and one with locators, a turned
# entry, a jaw, an entry without skeleton, a missing skeleton and two animations elements.
set(modelxml_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/modelxml)
file(MAKE_DIRECTORY ${modelxml_corpus})
configure_file(${PROJECT_SOURCE_DIR}/sample/level_03/Models/signpost.xml
  ${modelxml_corpus}/signpost.xml COPYONLY)
file(WRITE ${modelxml_corpus}/locators.xml
  "<?xml version=\"1.0\"?>\n<model>\n"
  "  <animations jaw=\"0,0,1\" locatorto=\"walk\" locatorfrom=\"hand\">\n"
  "    <anim name=\"walk\" kms=\"model.kms\" ksa=\"walk.ksa\"/>\n"
  "    <anim name=\"wave\" kms=\"model.kms\" ksa=\"wave.ksa\" rotY=\"90\"/>\n"
  "    <other/>\n"
  "    <anim name=\"still\" kms=\"model.kms\"/>\n"
  "    <anim name=\"lost\" kms=\"model.kms\" ksa=\"none.ksa\"/>\n"
  "  </animations>\n"
  "  <animations><anim name=\"again\" kms=\"signpost.kms\" ksa=\"wave.ksa\"/></animations>\n"
  "  <materials><material name=\"m\"><color rgba=\"1,0,0,1\"/></material>\n"
  "    <material name=\"t\"><texture file=\"t.jpg\"/></material></materials>\n"
  "</model>\n")
