/*
 * Feeds hand-built window events to InputWindowProc and checks what the global input device then
 * reports when polled. The fixture creates the device before each of its tests and destroys it
 * afterwards, so g_inputDevice can be used without a null check inside them. Key and button reads
 * may consume a press, and popping consumes characters, so the order of reads within a test
 * matters. The ring test pushes codes directly, and the last test runs without the fixture because
 * it looks at what remains after destruction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/InputDevice.h"
#include "platform/InputEvents.h"

namespace {

using namespace platform;

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(CreateInput(), nullptr); }
  void TearDown() override { DestroyInput(); }

  static void Send(uint32_t message, uint32_t wParam = 0, int x = 0, int y = 0) {
    InputEvent e;
    e.message = message;
    e.wParam = wParam;
    e.x = x;
    e.y = y;
    InputWindowProc(e);
  }
  static void Type(const char* text) {
    // The cast stops a byte above 127 from sign-extending where char is signed: 0xE9 would
    // otherwise reach wParam as 0xFFFFFFE9.
    for (const char* c = text; *c != '\0'; ++c) Send(kMsgChar, static_cast<unsigned char>(*c));
  }
  // Empties the queue as it reads, so a second call returns only what was queued in between.
  // PopChar also returns false while the queue is disabled, so an empty result alone does not tell
  // the two cases apart.
  static std::vector<int> Drain() {
    std::vector<int> codes;
    int code = 0;
    while (g_inputDevice->PopChar(code)) codes.push_back(code);
    return codes;
  }
};

TEST_F(InputFixture, PointerFollowsTheWindowAndLeavesItWhileDragging) {
  int x = -1, y = -1;
  Send(kMsgMouseMove, 0, 400, 300);
  g_inputDevice->GetMousePos(x, y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  Send(kMsgLButtonDown, 0, 790, 10);
  // The negative y must come through as it is, neither clamped to zero nor wrapped to a large
  // unsigned value.
  Send(kMsgMouseMove, 0, 935, -42);
  g_inputDevice->GetMousePos(x, y);
  EXPECT_EQ(x, 935);
  EXPECT_EQ(y, -42);
  g_inputDevice->SetMousePos(12, 34);
  g_inputDevice->GetMousePos(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
}

TEST_F(InputFixture, KeyReadsDownWhileHeldAndUpAfterRelease) {
  Send(kMsgKeyDown, 'W');
  EXPECT_TRUE(g_inputDevice->IsKeyDown('W'));
  // A repeated read must still be true: polling does not use up a key that is held.
  EXPECT_TRUE(g_inputDevice->IsKeyDown('W'));
  EXPECT_FALSE(g_inputDevice->IsKeyDown('S'));
  Send(kMsgKeyUp, 'W');
  EXPECT_FALSE(g_inputDevice->IsKeyDown('W'));
}

TEST_F(InputFixture, PressAndReleaseInsideOneFrameStillCountsOnce) {
  Send(kMsgLButtonDown, 0, 100, 100);
  Send(kMsgLButtonUp, 0, 100, 100);
  Send(kMsgKeyDown, vk::kEscape);
  Send(kMsgKeyUp, vk::kEscape);
  // The button is already up, but its press has not been read yet. The first read reports that
  // press and uses it up, so the second is false. Without this, a click shorter than one polling
  // interval would be lost.
  EXPECT_TRUE(g_inputDevice->IsButtonDown(vk::kLButton));
  EXPECT_FALSE(g_inputDevice->IsButtonDown(vk::kLButton));
  EXPECT_FALSE(g_inputDevice->IsButtonDown(vk::kRButton));
  EXPECT_TRUE(g_inputDevice->IsKeyDown(vk::kEscape));
  EXPECT_FALSE(g_inputDevice->IsKeyDown(vk::kEscape));

  Send(kMsgRButtonDown, 0, 5, 5);
  // This press is read while the button is still held, so the release leaves no unread press
  // behind.
  EXPECT_TRUE(g_inputDevice->IsButtonDown(vk::kRButton));
  Send(kMsgRButtonUp, 0, 5, 5);
  EXPECT_FALSE(g_inputDevice->IsButtonDown(vk::kRButton));
}

TEST_F(InputFixture, InactiveWindowReadsEveryKeyAndButtonAsUp) {
  Send(kMsgKeyDown, vk::kLeft);
  Send(kMsgLButtonDown, 0, 1, 1);
  Send(kMsgActivate, kActivateInactive);
  // Neither the key nor the button was read before the window lost focus, so deactivation has to
  // drop unread presses as well as held state.
  EXPECT_FALSE(g_inputDevice->IsKeyDown(vk::kLeft));
  EXPECT_FALSE(g_inputDevice->IsButtonDown(vk::kLButton));
  // The releases happened elsewhere; nothing may stick once the window is back.
  Send(kMsgActivate, kActivateClickActive);
  EXPECT_FALSE(g_inputDevice->IsKeyDown(vk::kLeft));
  EXPECT_FALSE(g_inputDevice->IsButtonDown(vk::kLButton));
  Send(kMsgKeyDown, vk::kLeft);
  EXPECT_TRUE(g_inputDevice->IsKeyDown(vk::kLeft));
  // Only the low word tells the state.
  Send(kMsgActivate, 0x00010000u | kActivateInactive);
  EXPECT_FALSE(g_inputDevice->IsKeyDown(vk::kLeft));
  Send(kMsgActivate, kActivateActive);
  Send(kMsgKeyDown, vk::kLeft);
  EXPECT_TRUE(g_inputDevice->IsKeyDown(vk::kLeft));
}

TEST_F(InputFixture, QueueTakesCharactersAndEditKeysOnlyWhileEnabled) {
  Type("lost");
  g_inputDevice->EnableCharQueue(true);
  // Characters typed before enabling are discarded, not kept for later.
  EXPECT_TRUE(Drain().empty());
  Type("a");
  Send(kMsgKeyDown, vk::kDelete);
  Send(kMsgKeyDown, vk::kEnd);
  Send(kMsgKeyDown, 'A');           // a letter key itself queues nothing
  Send(kMsgKeyDown, vk::kPrior);    // nor do keys outside End .. Delete
  Send(kMsgKeyDown, vk::kHelp);
  Send(kMsgChar, 0xE9);
  // Codes come out in arrival order. Delete and End are queued as 301 and 290, above any
  // single-byte character such as 0xE9, so a reader can tell them apart.
  EXPECT_EQ(Drain(), (std::vector<int>{97, 301, 290, 0xE9}));

  Type("xy");
  g_inputDevice->EnableCharQueue(false);
  int code = 0;
  // Two characters were queued, yet a disabled queue hands out nothing.
  EXPECT_FALSE(g_inputDevice->PopChar(code));
  Type("z");
  g_inputDevice->EnableCharQueue(true);  // enabling empties what was left
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InputFixture, QueueIsFullAt254AndWrapsAround) {
  g_inputDevice->EnableCharQueue(true);
  // Pushes 0 to 254. The first 254 fit and the last is dropped: a full queue refuses the newest
  // code and keeps the oldest.
  for (int i = 0; i < 255; ++i) g_inputDevice->PushChar(i);
  int code = -1;
  ASSERT_TRUE(g_inputDevice->PopChar(code));
  EXPECT_EQ(code, 0);
  g_inputDevice->PushChar(1000);  // one pop makes room for one push
  g_inputDevice->PushChar(1001);  // and no more
  std::vector<int> codes = Drain();
  // Popping 0 left 253 codes, 1000 filled the last place and 1001 was refused.
  ASSERT_EQ(codes.size(), 254u);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[252], 253);  // code 254 was the dropped 255th push
  EXPECT_EQ(codes[253], 1000);

  // The indices now sit past the ring's end; a further round keeps its order.
  for (int i = 0; i < 300; ++i) g_inputDevice->PushChar(2000 + i);
  codes = Drain();
  // Of the 300 pushes only 2000 to 2253 fit, and the other 46 are dropped.
  ASSERT_EQ(codes.size(), 254u);
  for (int i = 0; i < 254; ++i) EXPECT_EQ(codes[i], 2000 + i);
}

TEST(InputDevice, DestroyedDeviceIsNoLongerServed) {
  CreateInput();
  DestroyInput();
  EXPECT_EQ(g_inputDevice, nullptr);
  InputEvent e;
  e.message = kMsgChar;
  e.wParam = 'q';
  InputWindowProc(e);  // must not touch the deleted device
  // A device built directly, without CreateInput, starts at position 0, 0. The variables begin at
  // 7 so that a call that writes nothing would fail.
  InputDevice defaults;
  int x = 7, y = 7;
  defaults.GetMousePos(x, y);
  EXPECT_EQ(x + y, 0);
  EXPECT_FALSE(defaults.IsKeyDown(vk::kReturn));
}

}  // namespace
