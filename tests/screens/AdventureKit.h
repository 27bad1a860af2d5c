#pragma once
// What the in-game interface's tests share: a screen that notes every service its controller
// asks of it (and answers for the subtitle's statictext and remembers what each slot shows), a
// game that can play unsaved, and a fixture with a real inventory on a clock the test drives.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MemoryStream.h"
#include "ScriptRecording.h"
#include "core/CopyCut.h"
#include "core/GameClock.h"
#include "core/LittleEndian.h"
#include "graphics/TiledImage.h"
#include "gui/CursorManager.h"
#include "gui/ScreenServices.h"
#include "platform/Clock.h"
#include "screens/AdventureController.h"
#include "world/Inventory.h"

class ProbeScreen : public ScreenServices {
 public:
  void OpenScreen(const char* name, const char* file) override { Note("OpenScreen", name, file); }
  void PushScreen(const char* name) override { Note("PushScreen", name); }
  void PopScreen() override { Note("PopScreen"); }
  void PopToThis() override { Note("PopToThis"); }
  void ShowControl(int id, bool visible) override { Note("ShowControl", id, visible); }
  void ShowGroup(int group, bool visible) override {
    Note("ShowGroup", group, visible);
    shown[group] = visible;
  }
  void ShowIdRange(int first, int last, bool visible) override {
    Note("ShowIdRange", first, last, visible);
  }
  void EnableControl(int id, bool enabled) override { Note("EnableControl", id, enabled); }
  // The subtitle answers as a statictext of `subtitleLines` lines; the slots keep their item.
  int SendControlMessage(int id, int code, int a, intptr_t b) override {
    Note("Send", id, code, a, reinterpret_cast<const void*>(b));
    if (id == AdventureController::kSubtitle) {
      if (code == 0) {
        subtitleText = b != 0 ? reinterpret_cast<const char*>(b) : "";
        firstLine = 0;
        scrolling = false;
      }
      if (code == 2) return subtitleLines - firstLine;
      // The line scrolling away leaves the count once its second is over, long before the
      // next scroll.
      if (code == 3) {
        if (scrolling) ++firstLine;
        scrolling = true;
      }
    }
    if (id >= AdventureController::kFirstSlot && id < AdventureController::kFirstSlot + 6) {
      const int k = id - AdventureController::kFirstSlot;
      if (code == 0) {
        slotImage[k] = reinterpret_cast<TiledImage*>(b);
        slotUse[k] = a;
      }
      if (code == 1) slotTip[k] = b != 0 ? reinterpret_cast<const char*>(b) : "";
    }
    if (code == 20 || code == 21) look[id] = code;
    return 0;
  }
  int MessageToPreviousScreen(int code, int a, const void*) override {
    Note("MessageToPreviousScreen", code, a);
    return 0;
  }
  void MoveGroup(int group, int dx, int dy) override {
    Note("MoveGroup", group, dx, dy);
    offset[group] = dy;
  }
  void ResetGroup(int group) override {
    Note("ResetGroup", group);
    offset[group] = 0;
  }
  void MoveControl(int id, int dx, int dy) override { Note("MoveControl", id, dx, dy); }
  bool IsHovered(int) override { return false; }
  void LoadHints(const char* path) override { Note("LoadHints", path); }
  void DrawHint(char* text) override { hints.push_back(text); }
  void SetHintFont(int font) override { Note("SetHintFont", font); }

  // The calls noted since the last Take, which forgets them.
  CallLog Take() {
    CallLog out;
    out.swap(calls);
    return out;
  }
  // Only the calls whose text begins with `prefix`.
  CallLog Take(const std::string& prefix) {
    CallLog out;
    for (const std::string& call : Take()) {
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    }
    return out;
  }

  CallLog calls;
  std::map<int, bool> shown;
  std::map<int, int> offset;
  std::map<int, int> look;
  std::vector<std::string> hints;
  int subtitleLines = 1;
  int firstLine = 0;
  bool scrolling = false;
  std::string subtitleText;
  TiledImage* slotImage[6] = {};
  int slotUse[6] = {};
  std::string slotTip[6];

 private:
  template <class... Args>
  void Note(const char* call, Args... args) {
    calls.push_back(LogCall(call, args...));
  }
};

class FakeGame : public RecordingGame {
 public:
  explicit FakeGame(CallLog& log) : RecordingGame(log) {}
  bool IsUnsavedSession() override { return unsaved; }
  bool unsaved = false;
};

// Items: key (1), gem (2, usable from the inventory), box (3), each with an icon and a tip; none
// starts in the inventory.
class AdventureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeSource(&time_);
    CreateGameClock();
    MemoryStream xml(
        "<items>"
        "<item name='key' id='1' cur='key.kim'/>"
        "<item name='gem' id='2' use='true' cur='gem.kim'/>"
        "<item name='box' id='3' cur='box.kim'/>"
        "</items>");
    inventory_.Load("level_03", xml);
    for (int i = 0; i < inventory_.Count(); ++i) {
      Item& item = inventory_.At(i);
      item.icon.image = new TiledImage;
      item.cur.image = new TiledImage;
      CopyCut(item.tip, sizeof(item.tip), (std::string("the ") + item.name).c_str());
    }
    inventory_.SetCursors(&cursors_);
    g_inventory = &inventory_;
    controller_ = new AdventureController;
    controller_->SetHost(&screen_);
  }
  void TearDown() override {
    controller_->Release();
    g_inventory = nullptr;
    DestroyGameClock();
    platform::SetTimeSource(nullptr);
  }

  void Open() {
    controller_->OnOpen();
    screen_.Take();
  }
  // One frame `ms` after the previous one: the controller's update, then its overlay.
  void Frame(int ms = 0) {
    time_.AdvanceMs(ms);
    controller_->Update();
    controller_->DrawOverlay();
  }
  void Message(int code, int a = 0, const void* p = nullptr) {
    EXPECT_EQ(controller_->OnMessage(code, a, p), 0);
  }
  // Puts item ids in places (the rest free), as a loaded save would.
  void Places(const std::map<int, int>& ids) {
    std::string block(4 + 4 + Inventory::kSlotCount * 4, '\0');
    unsigned char* bytes = reinterpret_cast<unsigned char*>(block.data());
    WriteU32(bytes + 4, Inventory::kSlotCount);
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
      auto it = ids.find(i);
      WriteU32(bytes + 8 + i * 4, static_cast<uint32_t>(it != ids.end() ? it->second : -1));
    }
    MemoryStream stream(block);
    ASSERT_TRUE(inventory_.LoadState(stream));
  }
  Item* Find(const char* name) { return inventory_.FindItem(name); }
  CallLog TakeGame() {
    CallLog out;
    out.swap(game_log_);
    return out;
  }

  platform::ManualTimeSource time_;
  CallLog game_log_;
  FakeGame game_{game_log_};
  CursorManager cursors_;
  Inventory inventory_;
  ProbeScreen screen_;
  AdventureController* controller_ = nullptr;
};
