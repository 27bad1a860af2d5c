// The game window's procedure, the class procedure that reaches it, and the message loop.

#include <gtest/gtest.h>

#include <vector>

#include "app/GameWindow.h"
#include "app/MessageLoop.h"
#include "core/InputDevice.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace {

using namespace platform;

TEST(GameWindowProc, ActivationCloseAndSystemMessagesSetTheFlagsTheLoopReads) {
  struct Case {
    uint32_t message;
    uintptr_t wParam;
    intptr_t result;
    bool active;
    bool closeRequest;
  };
  const Case cases[] = {
      {kMsgActivate, kActivateActive, 1, true, false},
      {kMsgActivate, kActivateClickActive, 1, true, false},
      // Only the low word tells the state; the high word says whether the window is minimised.
      {kMsgActivate, 0x00010000u | kActivateInactive, 1, false, false},
      {kMsgClose, 0, 0, false, true},
      {kMsgCommand, 7, 0, false, false},
      {kMsgSysCommand, kScScreenSave, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GameWindow window;
    if (c.message == kMsgActivate && !c.active) window.active = true;
    EXPECT_EQ(window.WindowProc(c.message, c.wParam, 5), c.result);
    EXPECT_EQ(window.active, c.active);
    EXPECT_EQ(window.closeRequest, c.closeRequest);
    EXPECT_EQ(window.lastWParam, c.wParam);
    EXPECT_EQ(window.lastLParam, 5);
  }
}

TEST(GameWindowProc, EveryMessageReachesTheInputDeviceFirst) {
  ASSERT_NE(CreateInput(), nullptr);
  GameWindow window;
  window.WindowProc(kMsgKeyDown, vk::kEscape, 0);
  window.WindowProc(kMsgMouseMove, 0, MakePointParam(-12, 640));
  EXPECT_TRUE(g_inputDevice->IsKeyDown(vk::kEscape));
  int x = 0, y = 0;
  g_inputDevice->GetMousePos(x, y);
  EXPECT_EQ(x, -12);  // a drag beyond the window's edge keeps its sign
  EXPECT_EQ(y, 640);
  // Deactivation reaches the device too: every key then reads as up.
  window.WindowProc(kMsgKeyDown, 'A', 0);
  window.WindowProc(kMsgActivate, kActivateInactive, 0);
  EXPECT_FALSE(g_inputDevice->IsKeyDown('A'));
  DestroyInput();
}

struct CountingFrame : FrameTarget {
  explicit CountingFrame(bool& q) : quit(q) {}
  void Frame() override {
    if (++frames == quitAfter) quit = true;
  }
  bool& quit;
  int frames = 0;
  int quitAfter = 1;
};

TEST(MessageLoopRun, RunsOneFramePerPassUntilTheQuitFlagIsSet) {
  GameWindow window;
  window.active = true;
  bool quit = true;  // left over from before: the loop clears it
  CountingFrame frame(quit);
  frame.quitAfter = 3;
  MessageLoop(window, frame, quit);
  EXPECT_EQ(frame.frames, 3);
}

TEST(MessageLoopRun, AQuitMessageEndsTheLoopAtOnceAndStaysForTheNextPump) {
  GameWindow window;
  bool quit = false;
  CountingFrame frame(quit);
  frame.quitAfter = 100;
  PostQuitMessage(7);
  MessageLoop(window, frame, quit);
  EXPECT_EQ(frame.frames, 0);
  WindowMessage message;
  ASSERT_TRUE(PeekWindowMessage(&message));
  EXPECT_EQ(message.message, kMsgQuit);
  EXPECT_EQ(message.wParam, 7u);
}

// A description that records what its window procedure sees.
struct RecordingWindow : MainWindow {
  RecordingWindow() { className = "_TEST_WINDOW_"; }
  intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t) override {
    messages.push_back(message);
    return 0;
  }
  std::vector<uint32_t> messages;
};

TEST(MainWindowClass, TheWindowGetsItsHandleOnCreateAndEveryMessageFromThenOn) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  RecordingWindow window;
  ASSERT_TRUE(window.RegisterClass());
  EXPECT_FALSE(window.RegisterClass()) << "a class name is registered once";
  ASSERT_TRUE(window.Create(0, 0, 200, 100));
  ASSERT_NE(window.handle, nullptr);
  EXPECT_EQ(window.messages, std::vector<uint32_t>{kMsgCreate});
  EXPECT_FALSE(IsWindowShown(window.handle));
  ShowWindow(window.handle);
  EXPECT_TRUE(IsWindowShown(window.handle));
  // Shown, it is the active window, whether or not a window manager ever says so.
  WindowMessage message;
  bool activated = false;
  while (PeekWindowMessage(&message)) {
    if (message.window == window.handle && message.message == kMsgActivate &&
        message.wParam == kActivateActive) {
      activated = true;
    }
    DispatchWindowMessage(message);
  }
  EXPECT_TRUE(activated);
  EXPECT_EQ(window.messages.at(1), kMsgActivate);
  // A close from the desktop comes through SDL's queue.
  PushCloseEvent(window.handle);
  bool closed = false;
  while (PeekWindowMessage(&message)) closed = closed || message.message == kMsgClose;
  EXPECT_TRUE(closed);
}

TEST(MainWindowClass, ACaptionedStyleLeavesTheClientAreaInsideTheFrame) {
  if (!VideoAvailable()) GTEST_SKIP() << "no display";
  RecordingWindow window;
  window.style = kWsCaption | kWsSysMenu | kWsMinimizeBox | kWsClipSiblings | kWsClipChildren;
  ASSERT_TRUE(window.RegisterClass());
  const int frameX = GetSystemMetric(kSmCxDlgFrame);
  const int frameY = GetSystemMetric(kSmCyDlgFrame);
  const int caption = GetSystemMetric(kSmCyCaption);
  ASSERT_TRUE(window.Create(100, 50, 800 + 2 * frameX, 600 + 2 * frameY + caption));
  int x = 0, y = 0, w = 0, h = 0;
  GetClientRect(window.handle, &x, &y, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

}  // namespace
