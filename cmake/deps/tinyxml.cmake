# TinyXML 1: the parser under every XML data file. Its types appear in the XML helpers' header,
# so the readers above core see it too.
pkg_check_modules(TINYXML IMPORTED_TARGET tinyxml)
if(TINYXML_FOUND)
  target_link_libraries(vorn_core PUBLIC PkgConfig::TINYXML)
else()
  find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
  find_library(TINYXML_LIBRARY tinyxml REQUIRED)
  target_include_directories(vorn_core SYSTEM PUBLIC ${TINYXML_INCLUDE_DIR})
  target_link_libraries(vorn_core PUBLIC ${TINYXML_LIBRARY})
endif()
