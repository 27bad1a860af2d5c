#pragma once
// The menu controllers on a fake game and a probe screen that write every call into one log,
// on a clock the test moves, in a program folder of their own (the saves live there).

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "ProgramFolderTest.h"
#include "ScriptRecording.h"
#include "gui/Controller.h"
#include "gui/ScreenServices.h"
#include "platform/Clock.h"

// The game service interface as the menus use it; the answers are the test's to set.
class MenuGame : public RecordingGame {
 public:
  explicit MenuGame(CallLog& log) : RecordingGame(log) {}

  bool NewGame() override { return RecordingGame::NewGame(), newGame; }
  bool Continue() override { return RecordingGame::Continue(), started; }
  bool StartBoardGame() override { return RecordingGame::StartBoardGame(), started; }
  bool StartLevel(int index) override { return RecordingGame::StartLevel(index), started; }
  bool LoadGame(const char* path) override { return RecordingGame::LoadGame(path), loaded; }
  bool SaveGame(const char* path) override { return RecordingGame::SaveGame(path), saved; }
  bool HasParkedScene() override { return parked; }
  int GetLevelCount() override { return levelCount; }
  int GetSavedLevelIndex() override { return savedLevel; }
  const char* GetCurrentLevelFolder() override { return "level_03"; }
  const char* GetStartLevelFolder() override { return "level_03"; }
  void GetDisplayNames(char* level, char* scene) override {
    if (std::string(scene) == "scene_01") CopyCut(scene, 100, "Entrance Hall");
    CopyCut(level, 100, "The Hill");
  }

  bool newGame = true;
  bool started = true;
  bool loaded = true;
  bool saved = true;
  bool parked = true;
  int levelCount = 1;
  int savedLevel = 0;
};

// A screen that answers the controller's commands as option widgets would (command 0 sets
// the position, 1 answers it) for the controls its file named, and logs the rest.
class MenuProbeScreen : public ScreenServices {
 public:
  explicit MenuProbeScreen(CallLog& log) : log_(log) {}

  // Hands the controller the names as a screen file would, and becomes its host.
  void Attach(Controller& controller, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const int id = controller.GetControlId(name);
      if (id >= 0) controls_[id] = 0;
    }
    controller.SetHost(this);
  }
  int Position(int id) const {
    auto it = controls_.find(id);
    return it != controls_.end() ? it->second : -1;
  }
  void SetPosition(int id, int position) { controls_[id] = position; }

  void OpenScreen(const char* name, const char* file) override { Log("OpenScreen", name, file); }
  void PushScreen(const char* name) override { Log("PushScreen", name); }
  void PopScreen() override { Log("PopScreen"); }
  void PopToThis() override { Log("PopToThis"); }
  void ShowControl(int id, bool visible) override { Log("ShowControl", id, visible); }
  void ShowGroup(int group, bool visible) override { Log("ShowGroup", group, visible); }
  void ShowIdRange(int first, int last, bool visible) override {
    Log("ShowIdRange", first, last, visible);
  }
  void EnableControl(int id, bool enabled) override { Log("EnableControl", id, enabled); }
  int SendControlMessage(int id, int code, int a, intptr_t b) override {
    auto it = controls_.find(id);
    if (code == 1) return it != controls_.end() ? it->second : 0;
    if (code == 0 && it != controls_.end()) it->second = a;
    if (logCommands) Log("Send", id, code, a);
    pointers[id][code] = b;
    return 0;
  }
  int MessageToPreviousScreen(int code, int a, const void* p) override {
    Log("ToPrevious", code, a, static_cast<int>(reinterpret_cast<intptr_t>(p)));
    return 0;
  }
  void MoveGroup(int group, int dx, int dy) override { Log("MoveGroup", group, dx, dy); }
  void ResetGroup(int group) override { Log("ResetGroup", group); }
  void MoveControl(int id, int dx, int dy) override { Log("MoveControl", id, dx, dy); }
  bool IsHovered(int) override { return false; }
  void LoadHints(const char* path) override { Log("LoadHints", path); }
  void DrawHint(char*) override {}
  void SetHintFont(int) override {}

  bool logCommands = true;
  // The pointer argument of the last command of each code to each control.
  std::map<int, std::map<int, intptr_t>> pointers;

 private:
  template <class... Args>
  void Log(const char* call, Args... args) {
    log_.push_back(LogCall(call, args...));
  }
  CallLog& log_;
  std::map<int, int> controls_;
};

// A program folder, a fake game, a probe screen and a clock that moves only when told.
class MenuTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    platform::SetTimeSource(&time_);
  }
  void TearDown() override {
    platform::SetTimeSource(nullptr);
    ProgramFolderTest::TearDown();
  }

  // The calls since the last look, joined by " | ".
  std::string Take() {
    std::string all;
    for (const std::string& call : log_) all += (all.empty() ? "" : " | ") + call;
    log_.clear();
    return all;
  }
  void AdvanceMs(int ms) { time_.AdvanceMs(ms); }
  void WriteSave(const std::string& relative) {
    dir_.Write("Data/Save/" + relative, "SAV1");
    platform::InvalidatePathCache();
  }

  CallLog log_;
  MenuGame game_{log_};
  MenuProbeScreen screen_{log_};
  platform::ManualTimeSource time_;
};
