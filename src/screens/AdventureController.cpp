/*
 * Screen messages and control commands change the state flags at once, while Update and
 * DrawOverlay carry out the visible change over the following frames. OnMessage finds a handler by
 * its code in a table, and the handlers go through SlideTo, SetAtOnce or StartSwing, so a flag
 * such as drawerOpen_ names the state being moved to and not what is on screen yet. Slides, the
 * dial swing and subtitle paging are timed by the game clock; the drawer's automatic closing and
 * the exit fade share stopwatch_, so starting either restarts the other's count. Inventory
 * contents are polled and compared with mirrors, and only changed slots are sent to the screen.
 */
#include "screens/AdventureController.h"

#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "audio/SoundManager.h"
#include "core/CopyCut.h"
#include "core/GameClock.h"
#include "core/Math.h"
#include "graphics/ResourceManager.h"
#include "gui/CursorManager.h"
#include "gui/FadeOverlay.h"
#include "gui/ScreenServices.h"
#include "world/GameServices.h"
#include "world/Inventory.h"
#include "world/ScriptCallback.h"

namespace {

constexpr double kSlideSeconds = 0.5;
constexpr double kSwingSeconds = 0.353;
constexpr double kAutoCloseSeconds = 2.5;
constexpr float kPageSeconds = 7.5f;
// Lines a subtitle box holds; longer texts page until their last ones show.
constexpr int kBoxLines = 3;
constexpr int kTrilinearFilter = 2;
constexpr int kPointFilter = 0;
constexpr const char* kNoItem = "<none>";

// Widget commands.
constexpr int kSetText = 0;
constexpr int kLinesLeft = 2;
constexpr int kScrollUp = 3;
constexpr int kActiveLook = 20;
constexpr int kInactiveLook = 21;
constexpr int kSlotItem = 0;
constexpr int kSlotTip = 1;
constexpr int kClockIn = 0;
constexpr int kClockOut = 1;

int64_t GameNow() { return g_gameClock != nullptr ? g_gameClock->GetTicks() : 0; }

// Returns 0 without a game clock, so whatever is timed by it stays at its first frame instead of
// finishing.
double GameSecondsSince(int64_t start) {
  if (g_gameClock == nullptr) return 0.0;
  return static_cast<double>(g_gameClock->GetTicks() - start) /
         static_cast<double>(g_gameClock->Frequency());
}

// Without a game object this is false, so the inventory is refreshed and the drawer can be toggled
// as in saved play.
bool UnsavedPlay() { return g_game != nullptr && g_game->IsUnsavedSession(); }

// An id the inventory does not know gives the placeholder name, so callers have a string to pass
// on even for a place that has just been emptied.
const char* ItemName(Inventory& inventory, int id) {
  const Item* item = inventory.FindItemById(id);
  return item != nullptr ? item->name : kNoItem;
}

void SetDragImage(TiledImage* image) {
  if (g_cursorManager != nullptr) g_cursorManager->SetDragImage(image);
}

TiledImage* HeldCursorImage(const Inventory& inventory) {
  return inventory.Held() != nullptr ? inventory.Held()->cur.image : nullptr;
}

struct ControlName {
  const char* name;
  int id;
};

// Names are matched exactly, case included. The six slot ids must stay consecutive, because
// OnCommand subtracts kFirstSlot to get the slot index.
const ControlName kControlNames[] = {
    {"menu", AdventureController::kMenu},
    {"help", AdventureController::kHelp},
    {"inventory", AdventureController::kInventory},
    {"rules", AdventureController::kRules},
    {"drawer", AdventureController::kDrawer},
    {"subtitle", AdventureController::kSubtitle},
    {"dialogue", AdventureController::kDialogue},
    {"slot_1", AdventureController::kFirstSlot},
    {"slot_2", AdventureController::kFirstSlot + 1},
    {"slot_3", AdventureController::kFirstSlot + 2},
    {"slot_4", AdventureController::kFirstSlot + 3},
    {"slot_5", AdventureController::kFirstSlot + 4},
    {"slot_6", AdventureController::kFirstSlot + 5},
    {"drawer_left", AdventureController::kDrawerLeft},
    {"drawer_right", AdventureController::kDrawerRight},
    {"clock", AdventureController::kClock},
    {"exit", AdventureController::kExit},
    {"debug_nodename", AdventureController::kDebugNodeName},
    {"hint", AdventureController::kHint},
};

}  // namespace

// Starting again while a slide is active restarts the full half second in the new direction.
void GroupSlide::Start(bool shown) {
  target = shown;
  active = true;
  first = true;
  start = GameNow();
}

// The handlers share one signature so that a single table can hold them; each ignores the argument
// it has no use for.
const AdventureController::Message AdventureController::kMessages[] = {
    {1, &AdventureController::SubtitleIn},       {2, &AdventureController::SubtitleOut},
    {3, &AdventureController::SubtitleText},     {4, &AdventureController::SubtitleAtOnce},
    {5, &AdventureController::DialogueIn},       {6, &AdventureController::DialogueOut},
    {7, &AdventureController::DialogueAtOnce},   {8, &AdventureController::PanelFull},
    {9, &AdventureController::PanelReduced},     {10, &AdventureController::DrawerIn},
    {11, &AdventureController::DrawerOut},       {12, &AdventureController::DrawerToggle},
    {13, &AdventureController::DrawerAtOnce},    {14, &AdventureController::Rules},
    {21, &AdventureController::NodeName},        {22, &AdventureController::Hint},
    {23, &AdventureController::ClockArrives},    {24, &AdventureController::ClockLeaves},
    {29, &AdventureController::InterfaceActive},
};

// The sign of a distance gives the side a group comes from: the drawer starts 94 pixels above its
// place, both boxes 100 below. The two id arrays have no initializers of their own, so they are
// filled here before anything compares against them.
AdventureController::AdventureController() {
  drawer_.group = kDrawerGroup;
  drawer_.distance = 94;
  subtitle_.group = kSubtitleGroup;
  subtitle_.distance = -100;
  dialogue_.group = kDialogueGroup;
  dialogue_.distance = -100;
  for (int& id : places_) id = Inventory::kFreeSlot;
  for (int& id : slots_) id = Inventory::kFreeSlot;
  stopwatch_.Start();
}

int AdventureController::GetControlId(const char* name) {
  if (name == nullptr) return -1;
  for (const ControlName& control : kControlNames) {
    if (std::strcmp(control.name, name) == 0) return control.id;
  }
  return -1;
}

bool AdventureController::OnOpen() {
  // Without a resource manager the dial is loaded by the package route.
  const bool packages = g_resourceManager == nullptr || g_resourceManager->UsesPackages();
  dialLoaded_ = packages ? dial_.Load(kDialImage) : dial_.LoadFromDisk(kDialImage);
  if (dialLoaded_) {
    dial_.Upload(true);
    // The tiles keep their layout from one open to the next, so the mesh is made once.
    if (dialMesh_.VertexCount() == 0) dialMesh_.BuildFromImage(dial_, false, 0.0f, 1, 1, 1, 1);
  }
  swingRunning_ = false;
  // Opening returns to the full panel state and to the first inventory places, whatever the last
  // session left; the drawer and both boxes keep their flags and are shown or hidden accordingly.
  fullPanel_ = true;
  scrollOffset_ = 0;
  ShowGroup(kDrawerGroup, drawerOpen_);
  ShowGroup(kSubtitleGroup, subtitleShown_);
  ShowGroup(kDialogueGroup, dialogueShown_);
  if (!UnsavedPlay()) {
    ShowGroup(kFullPanel, interfaceVisible_);
    ShowGroup(kReducedPanel, false);
    // Emptying the mirrors makes each occupied place count as changed, so the refresh below sends
    // all visible items again. Passing false keeps this from opening the drawer. The refresh also
    // scrolls to the last occupied place: with places 0 to 6 filled, the offset ends at 1.
    for (int& id : places_) id = Inventory::kFreeSlot;
    for (int& id : slots_) id = Inventory::kFreeSlot;
    RefreshInventory(false);
  } else {
    ShowGroup(kFullPanel, false);
    ShowGroup(kReducedPanel, interfaceVisible_);
  }
  Send(kClock, kClockOut, 0, 0);
  fadeRunning_ = false;
  hoveredPlace_ = -1;
  hintPending_ = false;
  if (Host() != nullptr) {
    Host()->SetHintFont(8);
    Host()->ShowControl(kDebugNodeName, false);
  }
  clockArrives_.SetName("clock_comes.mp3");
  clockLeaves_.SetName("clock_goes.mp3");
  tick_.SetName("fel_mp-es_tik.mp3");
  tock_.SetName("fel_mp-es_tak.mp3");
  bank_.Reserve(3);
  // PanelReduced plays entry 1 of this bank and PanelFull entry 2, so the order of these calls
  // matters to them.
  bank_.Add("click_on_button.mp3");
  bank_.Add("dial_1.mp3");
  bank_.Add("dial_2.mp3");
  return true;
}

void AdventureController::OnClose() {
  // A hidden interface does not carry over to the next opening; an InterfaceActive message sent
  // after this point still does.
  interfaceVisible_ = true;
  bank_.ReleaseAll();
  // The slots show item pictures they do not own, which leaving the level unloads; a screen
  // opened again in unsaved play never refreshes them.
  ClearSlots();
}

// Mirrors and widgets are cleared together. If slots_ kept its old ids, a later RefreshInventory
// would find them equal and leave the widgets empty.
void AdventureController::ClearSlots() {
  for (int& id : places_) id = Inventory::kFreeSlot;
  for (int k = 0; k < kSlots; ++k) {
    slots_[k] = Inventory::kFreeSlot;
    Send(kFirstSlot + k, kSlotItem, 0, 0);
    Send(kFirstSlot + k, kSlotTip, 0, 0);
  }
}

// Codes outside the table are ignored, and the result is 0 in either case.
int AdventureController::OnMessage(int code, int a, const void* p) {
  for (const Message& message : kMessages) {
    if (message.code == code) {
      (this->*message.run)(a, p);
      break;
    }
  }
  return 0;
}

// The flag changes before the motion starts, so repeating a request during a slide does nothing,
// while the opposite request starts a slide back.
void AdventureController::SlideTo(GroupSlide& slide, bool& shown, bool to) {
  if (shown == to) return;
  shown = to;
  slide.Start(to);
}

// The group is reset because a slide may have left it off its place. Clearing active keeps the
// next Update from moving it again.
void AdventureController::SetAtOnce(GroupSlide& slide, bool& shown, bool to) {
  shown = to;
  if (Host() != nullptr) Host()->ResetGroup(slide.group);
  ShowGroup(slide.group, shown);
  slide.active = false;
}

void AdventureController::SubtitleIn(int, const void*) {
  // Leaving early protects a text already on display: SlideTo would do nothing for a shown box,
  // but the empty text below would still wipe it.
  if (subtitleShown_) return;
  SlideTo(subtitle_, subtitleShown_, true);
  Send(kSubtitle, kSetText, 0, reinterpret_cast<intptr_t>(""));
}

void AdventureController::SubtitleOut(int, const void*) {
  SlideTo(subtitle_, subtitleShown_, false);
}

void AdventureController::SubtitleText(int, const void* text) {
  // A new text while the box shows replaces the old one; only the slide needs a hidden box.
  SlideTo(subtitle_, subtitleShown_, true);
  Send(kSubtitle, kSetText, 0, reinterpret_cast<intptr_t>(text));
  // The count is asked for only after the new text is set. A text of three lines or fewer also
  // ends paging left over from a longer one.
  const int lines = Send(kSubtitle, kLinesLeft, 0, 0);
  pagingOn_ = lines > kBoxLines;
  if (pagingOn_) {
    interval_ = kPageSeconds;
    nextInterval_ = kPageSeconds;
    pageStart_ = GameNow();
  }
}

void AdventureController::SubtitleAtOnce(int flag, const void*) {
  SetAtOnce(subtitle_, subtitleShown_, flag != 0);
  Send(kSubtitle, kSetText, 0, reinterpret_cast<intptr_t>(""));
}

// The slide starts even if the box is already shown, so a new set of options rises again. The
// subtitle box leaves at the same time.
void AdventureController::DialogueIn(int count, const void* options) {
  dialogueShown_ = true;
  dialogue_.Start(true);
  Send(kDialogue, 0, count, reinterpret_cast<intptr_t>(options));
  SubtitleOut(0, nullptr);
}

void AdventureController::DialogueOut(int, const void*) {
  SlideTo(dialogue_, dialogueShown_, false);
}

void AdventureController::DialogueAtOnce(int flag, const void*) {
  SetAtOnce(dialogue_, dialogueShown_, flag != 0);
}

void AdventureController::PanelFull(int, const void*) {
  if (fullPanel_) return;
  bank_.Play(2);
  fullPanel_ = true;
  StartSwing();
}

// The panel flag must change before StartSwing, since DrawSwing takes the direction of the turn
// from it. The drawer is closed too, and PanelFull does not open it again.
void AdventureController::PanelReduced(int, const void*) {
  if (!fullPanel_) return;
  bank_.Play(1);
  fullPanel_ = false;
  StartSwing();
  DrawerOut(0, nullptr);
}

void AdventureController::DrawerIn(int, const void*) { SlideTo(drawer_, drawerOpen_, true); }

void AdventureController::DrawerOut(int, const void*) { SlideTo(drawer_, drawerOpen_, false); }

// Serves the inventory button and the space key. Unsaved play blocks only the toggle; the DrawerIn
// and DrawerAtOnce messages still work there.
void AdventureController::DrawerToggle(int, const void*) {
  if (UnsavedPlay()) return;
  SlideTo(drawer_, drawerOpen_, !drawerOpen_);
}

void AdventureController::DrawerAtOnce(int flag, const void*) {
  SetAtOnce(drawer_, drawerOpen_, flag != 0);
}

void AdventureController::Rules(int, const void*) {
  if (g_game != nullptr) g_game->ShowRules();
}

void AdventureController::NodeName(int, const void*) {}

// A null text withdraws a hint that has not been drawn yet.
void AdventureController::Hint(int, const void* text) {
  hintPending_ = text != nullptr;
  if (hintPending_) CopyCut(hint_, sizeof(hint_), static_cast<const char*>(text));
}

void AdventureController::ClockArrives(int, const void*) {
  clockArrives_.Play(false);
  Send(kClock, kClockIn, 1, 0);
}

void AdventureController::ClockLeaves(int, const void*) {
  clockLeaves_.Play(false);
  Send(kClock, kClockOut, 1, 0);
}

// At most one of the two panel groups is shown, the one fullPanel_ selects; hiding the interface
// leaves that choice untouched for when it returns.
void AdventureController::InterfaceActive(int flag, const void*) {
  interfaceVisible_ = flag != 0;
  ShowGroup(kFullPanel, fullPanel_ && interfaceVisible_);
  ShowGroup(kReducedPanel, !fullPanel_ && interfaceVisible_);
}

// The value means something different for each kind of control: the pointer action for a slot, the
// chosen option for the dialogue, and the count whose even numbers tick and odd ones tock for the
// clock. The remaining controls act only on value 0. Control 29, for example, is slot index 2.
void AdventureController::OnCommand(int controlId, int value) {
  if (controlId >= kFirstSlot && controlId < kFirstSlot + kSlots) {
    OnInventorySlot(controlId - kFirstSlot, value);
    return;
  }
  if (controlId == kDialogue) {
    if (g_game != nullptr) g_game->SelectDialogueOption(value);
    DialogueOut(0, nullptr);
    return;
  }
  if (controlId == kClock) {
    (value % 2 == 0 ? tick_ : tock_).Play(false);
    RunClockCallback(value);
    return;
  }
  if (value != 0) return;
  switch (controlId) {
    case kMenu:
      // The same fade serves both kinds of play; DrawExitFade decides at its end whether the main
      // menu or the game menu follows.
      StartExitFade();
      break;
    case kHelp:
      if (Host() != nullptr) Host()->PushScreen("notebook");
      break;
    case kInventory:
      DrawerToggle(0, nullptr);
      break;
    case kRules:
      Rules(0, nullptr);
      break;
    case kDrawerLeft:
      ScrollInventoryLeft();
      break;
    case kDrawerRight:
      ScrollInventoryRight();
      break;
    case kExit:
      if (UnsavedPlay()) {
        StartExitFade();
      } else if (g_game != nullptr) {
        g_game->WalkBack();
      }
      break;
    default:
      break;
  }
}

void AdventureController::OnChar(int ch) {
  if (ch == ' ') DrawerToggle(0, nullptr);
}

void AdventureController::PlaySound(int index) { bank_.Play(index); }

void AdventureController::Update() {
  Inventory* inventory = g_inventory;
  // The place is remembered instead of the item, so the cursor is worked out again each frame and
  // follows a change of contents under a resting pointer.
  if (hoveredPlace_ >= 0 && inventory != nullptr && g_game != nullptr) {
    g_game->UpdateItemCursor(ItemName(*inventory, inventory->Slot(hoveredPlace_)));
  }
  UpdateSlide(subtitle_);
  UpdateSlide(drawer_);
  UpdateSlide(dialogue_);
  // Polling picks up items gained or lost through game scripts or clicks without any message. In
  // unsaved play the slots are left as they are.
  if (!UnsavedPlay()) RefreshInventory(true);
  // If the drawer has been closed by other means before the time is up, SlideTo finds it closed
  // and does nothing.
  if (autoClosePending_ && stopwatch_.Elapsed() >= kAutoCloseSeconds) {
    autoClosePending_ = false;
    SlideTo(drawer_, drawerOpen_, false);
  }
  UpdatePaging();
}

// The offset runs linearly from the full distance to 0 on the way in and back on the way out. For
// the drawer coming in, t = 0.125 gives s = 0.25, a share of 0.75 and an offset of 70, so the
// group is drawn 70 pixels above its place. The subtitle box at the same moment has offset -75 and
// is drawn 75 below.
void AdventureController::UpdateSlide(GroupSlide& slide) {
  if (!slide.active) return;
  // A group coming in has to be visible before it moves; one going out is hidden only after its
  // last step.
  if (slide.target && slide.first) ShowGroup(slide.group, true);
  const double t = GameSecondsSince(slide.start);
  if (t < kSlideSeconds) {
    const double s = 2.0 * t;
    const double share = slide.target ? 1.0 - s : s;
    const int offset = static_cast<int>(share * slide.distance);
    if (Host() != nullptr) Host()->MoveGroup(slide.group, 0, -offset);
    return;
  }
  slide.active = false;
  // The group goes back to its own place even when it is about to be hidden, so showing it later
  // without a slide puts it where it belongs.
  if (Host() != nullptr) Host()->ResetGroup(slide.group);
  if (!slide.target) ShowGroup(slide.group, false);
}

// Scrolls once per interval until the last three lines show. Five lines take two scrolls: after
// the first the count is still 5, and 5 - 1 is above 3; after the second it is 4, and 4 - 1 is
// not, so paging stops.
void AdventureController::UpdatePaging() {
  if (!subtitleShown_ || !pagingOn_) return;
  if (GameSecondsSince(pageStart_) < interval_) return;
  Send(kSubtitle, kScrollUp, 0, 0);
  // The line scrolling away still counts.
  const int left = Send(kSubtitle, kLinesLeft, 0, 0);
  if (left - 1 > kBoxLines) {
    interval_ = nextInterval_;
    pageStart_ = GameNow();
  } else {
    pagingOn_ = false;
  }
}

// Works in three steps: bring the mirrors up to date and scroll to the changes, set the arrows,
// then update the slots whose id differs. The arrows and slots depend on the final scroll offset,
// so the first step must come before them.
void AdventureController::RefreshInventory(bool openOnChange) {
  Inventory* inventory = g_inventory;
  if (inventory == nullptr) return;
  bool changed = false;
  for (int i = 0; i < kPlaces; ++i) {
    const int id = inventory->Slot(i);
    if (id == places_[i]) continue;
    places_[i] = id;
    changed = true;
    // Scrolls just far enough to bring the changed place into view. With offset 0, a change at
    // place 8 gives offset 3, showing places 3 to 8; a change at place 1 after that gives offset
    // 1. An emptied place counts as a change too, and with several changes the last one is certain
    // to be visible.
    if (i >= scrollOffset_ + kSlots) {
      scrollOffset_ = i - (kSlots - 1);
    } else if (i < scrollOffset_) {
      scrollOffset_ = i;
    }
  }
  // Only a drawer that this call opens gets the timer; one already open stays open.
  if (changed && !drawerOpen_ && openOnChange) {
    autoClosePending_ = true;
    stopwatch_.Restart();
    SlideTo(drawer_, drawerOpen_, true);
  }
  bool more = false;
  // The right arrow is lit only if an occupied place lies beyond the window; empty places there do
  // not count.
  for (int i = scrollOffset_ + kSlots; i < kPlaces && !more; ++i) {
    more = inventory->Slot(i) != Inventory::kFreeSlot;
  }
  Send(kDrawerRight, more ? kActiveLook : kInactiveLook, 0, 0);
  Send(kDrawerLeft, scrollOffset_ > 0 ? kActiveLook : kInactiveLook, 0, 0);
  for (int k = 0; k < kSlots; ++k) {
    const int id = inventory->Slot(scrollOffset_ + k);
    if (id == slots_[k]) continue;
    slots_[k] = id;
    // A free place or an unknown id sends null for picture and tip, which clears the slot. The
    // number sent with the picture tells whether the item can be used by itself.
    const Item* item = id != Inventory::kFreeSlot ? inventory->FindItemById(id) : nullptr;
    Send(kFirstSlot + k, kSlotItem, item != nullptr && item->use ? 1 : 0,
         reinterpret_cast<intptr_t>(item != nullptr ? item->icon.image : nullptr));
    Send(kFirstSlot + k, kSlotTip, 0,
         reinterpret_cast<intptr_t>(item != nullptr ? item->tip : nullptr));
  }
}

void AdventureController::ScrollInventoryLeft() {
  if (scrollOffset_ <= 0) return;
  --scrollOffset_;
  RefreshInventory(false);
}

// Moves one place, and only while something occupied lies further right. If the last item is in
// place 9, the offset stops at 4, with places 4 to 9 showing. The offset therefore cannot pass 54,
// and the six slots stay within the 60 places.
void AdventureController::ScrollInventoryRight() {
  Inventory* inventory = g_inventory;
  if (inventory == nullptr) return;
  for (int i = scrollOffset_ + kSlots; i < kPlaces; ++i) {
    if (inventory->Slot(i) == Inventory::kFreeSlot) continue;
    ++scrollOffset_;
    RefreshInventory(false);
    return;
  }
}

void AdventureController::OnInventorySlot(int slot, int kind) {
  Inventory* inventory = g_inventory;
  if (inventory == nullptr || slot < 0 || slot >= kSlots) return;
  // Slots are positions in the window, so the scroll offset turns them into inventory places.
  const int place = scrollOffset_ + slot;
  const int id = inventory->Slot(place);
  const bool full = id != Inventory::kFreeSlot;
  const bool holding = inventory->Held() != nullptr;
  switch (kind) {
    case 0:
      // Clicking an occupied place with an item in hand combines the two; all other clicks go to
      // the inventory itself.
      if (holding && full) {
        if (g_game != nullptr) g_game->CombineHeldItem(ItemName(*inventory, id));
      } else {
        inventory->ClickSlot(place);
      }
      break;
    case 3: {
      const Item* item = full ? inventory->FindItemById(id) : nullptr;
      // Using an item directly needs an empty hand and an item marked as usable.
      if (!holding && item != nullptr && item->use && g_game != nullptr)
        g_game->UseItem(item->name);
      break;
    }
    case 1:
      // Pointer movement matters only while an item is held: over an occupied place the game
      // chooses the cursor, elsewhere the item's own cursor picture returns.
      if (!holding) break;
      if (full) {
        hoveredPlace_ = place;
        if (g_game != nullptr) g_game->UpdateItemCursor(ItemName(*inventory, id));
      } else {
        SetDragImage(HeldCursorImage(*inventory));
      }
      break;
    case 2:
      if (!holding) break;
      hoveredPlace_ = -1;
      SetDragImage(HeldCursorImage(*inventory));
      break;
    default:
      break;
  }
}

// Both panel groups stay hidden while the dial turns; DrawSwing shows the chosen one when the time
// is over.
void AdventureController::StartSwing() {
  swingRunning_ = true;
  swingStart_ = GameNow();
  ShowGroup(kFullPanel, false);
  ShowGroup(kReducedPanel, false);
}

void AdventureController::DrawSwing() {
  if (!swingRunning_) return;
  const double t = GameSecondsSince(swingStart_);
  float a = -60.0f;
  if (t < kSwingSeconds) {
    // The factor is about 1 / 0.353, so a runs from 0 to -60 degrees over the swing.
    a = static_cast<float>(t * 2.8328614 * -60.0);
  } else {
    swingRunning_ = false;
    // Ending the swing comes before the checks on the dial image, so the panel appears even if the
    // picture could not be loaded.
    ShowGroup(kFullPanel, fullPanel_);
    ShowGroup(kReducedPanel, !fullPanel_);
  }
  // Going to the reduced panel turns the dial from 0 to -60, going to the full one from -60 back
  // to 0. At t = 0.1, a is about -17, which gives -17 in the first case and -43 in the second.
  const float angle = fullPanel_ ? -60.0f - a : a;
  if (!dialLoaded_ || dialMesh_.VertexCount() == 0) return;
  // Each frame starts from the untouched mesh, so rotations do not add up. The pivot is given in
  // the image's own coordinates, which is why the turn must come before the move to the screen
  // position.
  working_.CopyFrom(dialMesh_);
  working_.Rotate2D(angle * kRadiansPerDegree, 133.0f, 132.5f);
  working_.Translate(667.0f, -131.0f, 0.0f);
  if (g_renderer == nullptr) return;
  g_renderer->SetSamplerState(kSamplerFilter, kTrilinearFilter);
  dial_.Draw(working_);
  g_renderer->SetSamplerState(kSamplerFilter, kPointFilter);
}

// The mouse stays inactive until DrawExitFade has finished, so it cannot start another action
// during the fade.
void AdventureController::StartExitFade() {
  fadeRunning_ = true;
  fadeDone_ = false;
  stopwatch_.Restart();
  if (g_cursorManager != nullptr) g_cursorManager->SetMouseActive(false);
}

void AdventureController::DrawExitFade() {
  if (!fadeRunning_) return;
  const double t = stopwatch_.Elapsed();
  // Runs on the frame after the fade reached one second, so the full overlay has been drawn once
  // before the menu is requested. The volumes, lowered during the fade, are restored here.
  if (fadeDone_) {
    fadeRunning_ = false;
    if (g_cursorManager != nullptr) g_cursorManager->SetMouseActive(true);
    if (g_game != nullptr) {
      if (g_game->IsUnsavedSession()) {
        g_game->QuitToMainMenu();
      } else {
        g_game->OpenGameMenu();
      }
    }
    if (g_SoundManager != nullptr) g_SoundManager->ReapplyVolumes();
  } else if (g_SoundManager != nullptr) {
    // The frame that passes the second would otherwise set a negative volume.
    g_SoundManager->SetFadeFactor(t < 1.0 ? static_cast<float>(1.0 - t) : 0.0f);
  }
  DrawFadeOverlay(static_cast<float>(t));
  if (t >= 1.0) fadeDone_ = true;
}

void AdventureController::DrawOverlay() {
  DrawExitFade();
  DrawSwing();
  if (hintPending_) {
    // A hint lasts for one drawing only; to stay visible it has to be sent again for each frame.
    hintPending_ = false;
    if (Host() != nullptr) Host()->DrawHint(hint_);
  }
}

void AdventureController::ShowGroup(int group, bool visible) {
  if (Host() != nullptr) Host()->ShowGroup(group, visible);
}

// Without a host the answer is 0, which SubtitleText reads as no lines left, so paging stays off.
int AdventureController::Send(int id, int code, int a, intptr_t b) {
  return Host() != nullptr ? Host()->SendControlMessage(id, code, a, b) : 0;
}

Controller* MakeAdventureController() { return new AdventureController; }
