#pragma once
// One level of the episode: a folder of the data with its own packages, scenes and managers,
// filled from the folder's level.xml. The game keeps one record per level for its whole life.

#include "core/Array.h"
#include "core/MemoryManager.h"
#include "core/Xml.h"
#include "world/CombineRules.h"
#include "world/Inventory.h"
#include "world/NarrationList.h"
#include "world/VariableStore.h"

class Stream;

// A scene of the level. The path is the scene's id: its folder inside the level folder and
// what scripts, saves and scene requests name it by; the display name is for the save slots.
struct SceneEntry {
  char name[100] = {};
  char path[100] = {};
};

class Level : public EngineObject {
 public:
  static constexpr int kTextSize = 100;

  // The episode's name for the level and its folder under Data.
  void SetIdentity(const char* name, const char* folder);

  // Reads "<folder>\level.xml" through the file system; `language` picks the file of display
  // names. A missing or unreadable file leaves the level without scenes.
  void Load(const char* language);
  // The same from an open stream holding level.xml.
  void Load(Stream& levelXml, const char* language);

  // One entry per "scene" child, in order, then the display names of
  // "<folder>\level_<language>.xml" over them.
  void LoadScenes(XmlElement scenes, const char* language);
  void AddScene(XmlElement scene);
  void ReadStart(XmlElement start);
  void ReadBoard(XmlElement board);

  // The first scene whose path is `id` in any letter case; null when none is.
  const SceneEntry* FindScene(const char* id) const;

  const char* Name() const { return name_; }
  const char* Folder() const { return folder_; }
  const char* StartScene() const { return startScene_; }
  const char* BoardScene() const { return boardScene_; }
  const char* BoardNode() const { return boardNode_; }
  int SceneCount() const { return scenes_.Count(); }
  NarrationList& Narrations() { return narrations_; }
  const SceneEntry& Scene(int index) const { return scenes_[index]; }
  // The level's script variables, from the file its variables element names.
  VariableStore& Variables() { return variables_; }
  // The level's items and inventory, from the file its items element names.
  Inventory& Items() { return inventory_; }
  // Its item rules, from the file its globals element names.
  CombineRules& ItemRules() { return rules_; }

  // A language file's "scene" elements give their name to every entry of the same path (any
  // letter case); paths the level does not have change nothing.
  void ReadDisplayNames(Stream& languageXml);

  // Each level's texts again in the configured language: narrations, topic and simple
  // dialogues (TopicDialoguesSeam.cpp, SimpleDialoguesSeam.cpp) and item tips (LevelItems.cpp).
  void ReloadNarrationTexts();
  void ReloadTopicDialogueTexts();
  void ReloadSimpleDialogueTexts();
  void ReloadItemTips();

 private:
  // "<folder>\<file>" into the variable store.
  void LoadVariables(const char* file);
  // "<folder>\<file>" into the narration list, with the subtitles of the configured language.
  void LoadNarrations(const char* file);
  // The items and item rules (LevelItems.cpp); the topic and simple dialogues, each in the
  // seam file of its piece.
  void LoadItems(const char* file);
  void LoadItemRules(const char* file);
  void LoadTopicDialogues(XmlElement element);
  void LoadSimpleDialogues(XmlElement element);

  char name_[kTextSize] = {};
  char folder_[kTextSize] = {};
  char startScene_[kTextSize] = {};
  Array<SceneEntry> scenes_;
  VariableStore variables_;
  Inventory inventory_;
  CombineRules rules_;
  char boardScene_[kTextSize] = {};
  char boardNode_[kTextSize] = {};
  NarrationList narrations_;
};
