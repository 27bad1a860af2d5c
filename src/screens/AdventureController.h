#pragma once
// The interface over the 3D adventure (screen "adventure"): the panel with its two control
// groups swapped by a swinging dial, the inventory drawer sliding in from above with six slots
// over the 60 inventory places, the subtitle and dialogue boxes rising from below, the clock,
// the hint of the hotspot under the pointer and the fade to the game menu. The game drives it
// with screen messages only; every flag survives closing the screen, so a message sent while it
// is closed shows when it opens again.
//
// Groups of the screen file: 1 the full panel, 2 the reduced panel, 3 the drawer (the slots and
// both arrows), 4 the subtitle box (statictext "subtitle"), 5 the dialogue box (adialogue
// "dialogue").

#include <cstdint>

#include "core/Stopwatch.h"
#include "graphics/QuadMesh.h"
#include "graphics/TiledImage.h"
#include "gui/Controller.h"
#include "gui/ScreenSounds.h"
#include "gui/UiSound.h"

// One group sliding into or out of view over half a second of game time.
struct GroupSlide {
  int group = 0;
  int distance = 0;     // pixels above (positive) or below (negative) its place when out of view
  bool target = false;  // into view
  bool active = false;
  bool first = false;
  int64_t start = 0;  // game-clock ticks

  void Start(bool shown);
};

class AdventureController : public Controller {
 public:
  // Control ids.
  enum : int {
    kMenu = 20,
    kHelp = 21,
    kInventory = 22,
    kRules = 23,
    kDrawer = 24,
    kSubtitle = 25,
    kDialogue = 26,
    kFirstSlot = 27,  // "slot_1" ... "slot_6" are 27 ... 32
    kDrawerLeft = 35,
    kDrawerRight = 36,
    kClock = 38,
    kExit = 40,
    kDebugNodeName = 200,
    kHint = 201,
  };
  // Screen groups.
  enum : int {
    kFullPanel = 1,
    kReducedPanel = 2,
    kDrawerGroup = 3,
    kSubtitleGroup = 4,
    kDialogueGroup = 5
  };
  static constexpr int kSlots = 6;
  static constexpr int kPlaces = 60;
  static constexpr int kHintSize = 100;
  static constexpr const char* kDialImage = "System\\Screens\\adventure\\dial.kim";

  AdventureController();

  bool OnOpen() override;
  void OnClose() override;
  int GetControlId(const char* name) override;
  void OnCommand(int controlId, int value) override;
  void OnChar(int ch) override;
  void Update() override;
  void DrawOverlay() override;
  int OnMessage(int code, int a, const void* p) override;
  void PlaySound(int index) override;

  // Follows the current inventory into the mirrors and the six slots; with `openOnChange` a
  // changed place opens the closed drawer for 2.5 s.
  void RefreshInventory(bool openOnChange);
  void ScrollInventoryLeft();
  void ScrollInventoryRight();
  // Slot `slot` (0 to 5) reports `kind`: 0 click, 1 pointer in, 2 pointer out, 3 right click.
  void OnInventorySlot(int slot, int kind);

  bool DrawerOpen() const { return drawerOpen_; }
  bool SubtitleShown() const { return subtitleShown_; }
  bool DialogueShown() const { return dialogueShown_; }
  bool InterfaceVisible() const { return interfaceVisible_; }
  bool FullPanel() const { return fullPanel_; }
  bool SwingRunning() const { return swingRunning_; }
  bool FadeRunning() const { return fadeRunning_; }
  bool PagingOn() const { return pagingOn_; }
  int ScrollOffset() const { return scrollOffset_; }
  int HoveredPlace() const { return hoveredPlace_; }
  const GroupSlide& DrawerSlide() const { return drawer_; }
  const GroupSlide& SubtitleSlide() const { return subtitle_; }
  const GroupSlide& DialogueSlide() const { return dialogue_; }
  const ScreenSounds& Bank() const { return bank_; }
  const TiledImage& Dial() const { return dial_; }
  // The dial as last drawn.
  const QuadMesh& DialQuad() const { return working_; }

 private:
  struct Message {
    int code;
    void (AdventureController::*run)(int a, const void* p);
  };
  static const Message kMessages[];

  void SubtitleIn(int, const void*);
  void SubtitleOut(int, const void*);
  void SubtitleText(int, const void*);
  void SubtitleAtOnce(int flag, const void*);
  void DialogueIn(int count, const void* options);
  void DialogueOut(int, const void*);
  void DialogueAtOnce(int flag, const void*);
  void PanelFull(int, const void*);
  void PanelReduced(int, const void*);
  void DrawerIn(int, const void*);
  void DrawerOut(int, const void*);
  void DrawerToggle(int, const void*);
  void DrawerAtOnce(int flag, const void*);
  void Rules(int, const void*);
  void NodeName(int, const void*);
  void Hint(int, const void* text);
  void ClockArrives(int, const void*);
  void ClockLeaves(int, const void*);
  void InterfaceActive(int flag, const void*);

  // A slide toward `to` unless `shown` is already there.
  void SlideTo(GroupSlide& slide, bool& shown, bool to);
  // In place or hidden at once, the slide stopped.
  void SetAtOnce(GroupSlide& slide, bool& shown, bool to);
  void UpdateSlide(GroupSlide& slide);
  void StartSwing();
  void DrawSwing();
  void StartExitFade();
  void DrawExitFade();
  void UpdatePaging();
  void ClearSlots();
  // Nothing without a host.
  void ShowGroup(int group, bool visible);
  int Send(int id, int code, int a, intptr_t b);

  ScreenSounds bank_;
  GroupSlide drawer_;
  GroupSlide subtitle_;
  GroupSlide dialogue_;
  bool drawerOpen_ = false;
  bool subtitleShown_ = false;
  bool dialogueShown_ = false;
  bool interfaceVisible_ = true;

  int places_[kPlaces];
  int slots_[kSlots];
  int scrollOffset_ = 0;
  int hoveredPlace_ = -1;

  bool fadeRunning_ = false;
  bool fadeDone_ = false;
  bool autoClosePending_ = false;
  Stopwatch stopwatch_;

  bool fullPanel_ = true;
  bool swingRunning_ = false;
  int64_t swingStart_ = 0;
  TiledImage dial_;
  bool dialLoaded_ = false;
  QuadMesh dialMesh_;
  QuadMesh working_;

  bool pagingOn_ = false;
  int64_t pageStart_ = 0;
  float interval_ = 0.0f;
  float nextInterval_ = 0.0f;

  // The sender's text may be gone before the overlay is drawn (a node change), so it is
  // copied.
  char hint_[kHintSize] = {};
  bool hintPending_ = false;

  UiSound clockArrives_;
  UiSound clockLeaves_;
  UiSound tick_;
  UiSound tock_;
};

Controller* MakeAdventureController();
