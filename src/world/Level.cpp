/*
 * Fills a level from its level.xml by handing each child of the root to the loader for its element
 * name. Scenes are listed first and then renamed from a language file, matched by path.
 * SetIdentity has to come before loading, because file paths are built from the folder it stores.
 * Narration subtitles can be read again later without reloading the level.
 */
#include "world/Level.h"

#include <cstdio>
#include <string>

#include "core/Config.h"
#include "core/CopyCut.h"
#include "core/PackStream.h"
#include "platform/AsciiCase.h"

void Level::SetIdentity(const char* name, const char* folder) {
  CopyCut(name_, sizeof(name_), name != nullptr ? name : "");
  CopyCut(folder_, sizeof(folder_), folder != nullptr ? folder : "");
}

void Level::Load(const char* language) {
  PackStream stream;
  const std::string path = std::string(folder_) + "\\level.xml";
  if (!stream.Open(path.c_str(), kStreamRead)) return;
  Load(stream, language);
}

void Level::Load(Stream& levelXml, const char* language) {
  TiXmlDocument document;
  if (!LoadXmlDocument(levelXml, document)) return;
  const XmlElement root = XmlDocumentRoot(document);
  // Elements are handled in file order, and unknown names are passed over. Element names must
  // match in exact letter case, unlike scene paths.
  for (XmlElement e = root.FirstChild(); e; e = e.Next()) {
    const std::string name = e.Name();
    // Emptied for each element, so one without a file attribute does not inherit the file of the
    // element before it.
    char file[kTextSize] = {};
    ReadStringAttribute(e, "file", file);
    if (name == "scenes") {
      LoadScenes(e, language);
    } else if (name == "start") {
      ReadStart(e);
    } else if (name == "board") {
      ReadBoard(e);
    } else if (name == "dialogues_ex") {
      LoadTopicDialogues(e);
    } else if (name == "dialogues") {
      LoadSimpleDialogues(e);
    } else if (name == "variables") {
      LoadVariables(file);
    } else if (name == "narrations") {
      LoadNarrations(file);
    } else if (name == "items") {
      LoadItems(file);
    } else if (name == "globals") {
      LoadItemRules(file);
    }
  }
}

void Level::LoadVariables(const char* file) {
  const std::string path = std::string(folder_) + "\\" + file;
  variables_.Load(path.c_str());
}

void Level::LoadScenes(XmlElement scenes, const char* language) {
  for (XmlElement e = scenes.FirstChild("scene"); e; e = e.Next("scene")) AddScene(e);
  // Without a package language the names from level.xml stay. The entries must exist by now, as
  // ReadDisplayNames only renames and adds none.
  if (!IsPackageLanguage(language)) return;
  PackStream stream;
  const std::string path = std::string(folder_) + "\\level_" + language + ".xml";
  if (stream.Open(path.c_str(), kStreamRead)) ReadDisplayNames(stream);
}

void Level::AddScene(XmlElement scene) {
  SceneEntry entry;
  ReadStringAttribute(scene, "name", entry.name);
  ReadStringAttribute(scene, "path", entry.path);
  scenes_.Add(entry);
}

void Level::ReadStart(XmlElement start) { ReadStringAttribute(start, "scene", startScene_); }

void Level::ReadBoard(XmlElement board) {
  ReadStringAttribute(board, "scene", boardScene_);
  ReadStringAttribute(board, "node", boardNode_);
}

void Level::ReadDisplayNames(Stream& languageXml) {
  TiXmlDocument document;
  if (!LoadXmlDocument(languageXml, document)) return;
  for (XmlElement e = XmlDocumentRoot(document).FirstChild("scene"); e; e = e.Next("scene")) {
    char name[kTextSize] = {};
    char path[kTextSize] = {};
    ReadStringAttribute(e, "name", name);
    ReadStringAttribute(e, "path", path);
    for (SceneEntry& entry : scenes_) {
      // The loop goes on after a match, so entries sharing a path all get the name: "Hall" in the
      // file renames both "hall" and "HALL".
      if (platform::EqualNoCase(entry.path, path)) CopyCut(entry.name, sizeof(entry.name), name);
    }
  }
}

const SceneEntry* Level::FindScene(const char* id) const {
  if (id == nullptr) return nullptr;
  for (const SceneEntry& entry : scenes_) {
    // When two entries share a path, the earlier one in level.xml wins.
    if (platform::EqualNoCase(entry.path, id)) return &entry;
  }
  return nullptr;
}

void Level::LoadNarrations(const char* file) {
  narrations_.Load(file, folder_);
  // Subtitles go onto the narrations just loaded, so this has to come second.
  ReloadNarrationTexts();
}

void Level::ReloadNarrationTexts() {
  // Without a configuration the list is asked for "none" instead of reading through a null
  // pointer.
  narrations_.LoadSubtitles(g_config != nullptr ? g_config->subtitle : "none");
}
