#pragma once
// The sample game's first level as the build made it (Data/level_03/level_03.kfl beside the
// tests), for tests that read its files through the file system. Tests skip when it was not
// built.

#include <filesystem>
#include <string>

#include "core/FileSystem.h"
#include "core/PackStream.h"
#include "core/Xml.h"

inline std::string SampleDataFolder() { return std::string(VORN_TEST_BINARY_DIR) + "/Data"; }

inline bool SampleLevelBuilt() {
  return std::filesystem::exists(SampleDataFolder() + "/level_03/level_03.kfl");
}

// The root element of an XML file found through the file system; null when the file is
// missing or does not parse.
inline XmlElement LoadXmlRoot(const char* path, TiXmlDocument& document) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead) || !LoadXmlDocument(stream, document)) return XmlElement();
  return XmlDocumentRoot(document);
}
