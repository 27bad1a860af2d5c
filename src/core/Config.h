#pragma once
// The program's one settings object: VORN.ini beside the program (sections Display, ENGINE,
// MOVIE and GAME; SOUND belongs to the sound manager) and the language list of languages.xml.
// Created and loaded first in start-up, read and changed through g_config, saved at shut-down
// and whenever the options screen applies its changes.

#include "core/Array.h"
#include "core/DisplayDesc.h"
#include "core/MemoryManager.h"

struct LanguageEntry {
  char suffix[11] = {};  // as in file names after the underscore ("en"); longer ones are cut
  char name[100] = {};   // shown by the options screen
  bool audio = false;    // read for the first language only: the speech is in that language
};

class Stream;

// The refresh rate of the first run: one no adapter lists, so the renderer rounds it to the
// nearest mode it has.
constexpr int kFirstRunRefreshRate = 83;

class Config : public EngineObject {
 public:
  // Sets the settings file's path: "VORN.ini" in the program folder.
  Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // The first run is one without VORN.ini (or without a settings path at all).
  static bool IsFirstRun();
  // Reads every setting; a missing file or key gives its default and nothing is reported.
  bool Load();
  // Writes the settings back; keys and sections of other writers stay. False when the file
  // could not be written.
  bool Save();
  // Reads languages.xml through the file system; true when the document was read. With no
  // file, an unreadable one or no language in it, the table stays empty and the subtitle
  // setting stays as read.
  bool LoadLanguages();

  // The language of packages and language-dependent files: the subtitle language, or the first
  // language's suffix when that is "none"; "none" when there is neither (mount no language).
  const char* ContentLanguage() const;
  // The same from an open stream holding languages.xml (the table is replaced either way).
  bool LoadLanguages(Stream& stream);
  const LanguageEntry* Languages() const { return languages_.Data(); }
  int LanguageCount() const { return languages_.Count(); }

  DisplayDesc display;
  int fullDepth = 32;
  bool fullScreen = true;
  bool dynamicShadow = true;
  int shadowDetail = 512;  // the shadow render texture's size: 64, 128, 256 or 512
  bool softShadow = false;
  bool lowQuality = false;
  float transSpeed = 0.0066f;
  char subtitle[100] = "none";  // a language suffix or "none"; longer settings are cut
  int difficulty = 1;           // 1 normal, 0 easy

 private:
  Array<LanguageEntry> languages_;
};

extern Config* g_config;

// Whether the language's packages and files are looked for: not for "none", and not for a
// suffix that could lead out of its folder once it is part of a path.
bool IsPackageLanguage(const char* language);
