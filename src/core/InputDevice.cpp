/*
 * Turns window messages into key states that are polled and a queue of typed codes.
 * InputWindowProc passes each message to the most recently constructed WinInputDevice, whose
 * HandleMessage updates the pointer, the keys and the active flag. Mouse buttons share the key
 * arrays under their virtual-key codes, so one query path serves both. Characters enter the queue
 * only after EnableCharQueue has switched it on.
 */
#include "core/InputDevice.h"

namespace {

// The device whose window messages InputWindowProc delivers.
WinInputDevice* g_servedDevice = nullptr;

constexpr int kFirstQueuedKey = platform::vk::kEnd;
constexpr int kLastQueuedKey = platform::vk::kDelete;
// Moves the editing keys above the character codes: End (35) is queued as 290 and Delete (46) as
// 301.
constexpr int kQueuedKeyOffset = 255;

}  // namespace

InputDevice* g_inputDevice = nullptr;

WinInputDevice::WinInputDevice() { g_servedDevice = this; }

WinInputDevice::~WinInputDevice() {
  // The check keeps an older device from disconnecting a newer one that has taken its place.
  if (g_servedDevice == this) g_servedDevice = nullptr;
}

void WinInputDevice::GetMousePos(int& x, int& y) {
  x = mouseX_;
  y = mouseY_;
}

void WinInputDevice::SetMousePos(int x, int y) {
  mouseX_ = x;
  mouseY_ = y;
  platform::WarpMouse(x, y);
}

bool WinInputDevice::IsButtonDown(int virtualKey) { return IsKeyDown(virtualKey); }

// Asking has a side effect: it clears the remembered press. After a quick press and release the
// first query gives true and the second false, so two callers polling the same key in one frame
// can get different answers.
bool WinInputDevice::IsKeyDown(int virtualKey) {
  if (!active_ || virtualKey < 0 || virtualKey >= kKeyCount) return false;
  bool down = keyDown_[virtualKey] || pressedSinceQuery_[virtualKey];
  pressedSinceQuery_[virtualKey] = false;
  return down;
}

void WinInputDevice::EnableCharQueue(bool enable) {
  queueEnabled_ = enable;
  if (enable) readIndex_ = writeIndex_ = 0;
}

bool WinInputDevice::PopChar(int& code) {
  if (!queueEnabled_ || readIndex_ == writeIndex_) return false;
  code = queue_[readIndex_];
  readIndex_ = (readIndex_ + 1) % kRingSize;
  return true;
}

void WinInputDevice::PushChar(int code) {
  if (!queueEnabled_) return;
  // One slot always stays empty, because equal indices mean an empty queue; hence 255 slots hold
  // 254 codes. With the reader at 0 and the writer at 254, `next` wraps to 0 and the code is
  // dropped.
  int next = (writeIndex_ + 1) % kRingSize;
  if (next == readIndex_) return;  // full: the code is dropped
  queue_[writeIndex_] = code;
  writeIndex_ = next;
}

void WinInputDevice::SetKey(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return;
  keyDown_[virtualKey] = down;
  // A release leaves this mark set, so that a tap which ends before the next query is still
  // reported.
  if (down) pressedSinceQuery_[virtualKey] = true;
}

void WinInputDevice::SetPointer(const platform::InputEvent& message) {
  mouseX_ = message.x;
  mouseY_ = message.y;
}

void WinInputDevice::HandleMessage(const platform::InputEvent& message) {
  using namespace platform;
  switch (message.message) {
    case kMsgActivate: {
      // The state is in the low 16 bits; the high half carries the minimized flag and must not
      // take part in the comparison.
      uint32_t state = message.wParam & 0xFFFF;
      if (state == kActivateInactive) {
        active_ = false;
        // Releases made while another window has the keyboard never reach us; forget every
        // key and button so none sticks once the window is active again.
        for (int i = 0; i < kKeyCount; ++i) keyDown_[i] = pressedSinceQuery_[i] = false;
      } else if (state == kActivateActive || state == kActivateClickActive) {
        active_ = true;
      }
      break;
    }
    case kMsgKeyDown:
      SetKey(int(message.wParam), true);
      // These keys produce no character message, so they are queued from the key-down message.
      if (message.wParam >= uint32_t(kFirstQueuedKey) && message.wParam <= uint32_t(kLastQueuedKey)) {
        PushChar(int(message.wParam) + kQueuedKeyOffset);
      }
      break;
    case kMsgKeyUp:
      SetKey(int(message.wParam), false);
      break;
    case kMsgChar:
      PushChar(int(message.wParam));
      break;
    case kMsgMouseMove:
      SetPointer(message);
      break;
    case kMsgLButtonDown:
    case kMsgLButtonUp:
      SetPointer(message);
      SetKey(vk::kLButton, message.message == kMsgLButtonDown);
      break;
    case kMsgRButtonDown:
    case kMsgRButtonUp:
      SetPointer(message);
      SetKey(vk::kRButton, message.message == kMsgRButtonDown);
      break;
    case kMsgMButtonDown:
    case kMsgMButtonUp:
      SetPointer(message);
      SetKey(vk::kMButton, message.message == kMsgMButtonDown);
      break;
    default:
      break;
  }
}

InputDevice* CreateInput() {
  // The old device goes first, so that two are never alive through this pointer.
  DestroyInput();
  g_inputDevice = new WinInputDevice();
  return g_inputDevice;
}

void DestroyInput() {
  delete g_inputDevice;
  g_inputDevice = nullptr;
}

void InputWindowProc(const platform::InputEvent& message) {
  if (g_servedDevice != nullptr) g_servedDevice->HandleMessage(message);
}
