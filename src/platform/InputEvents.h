#pragma once
// The window messages the input device listens to, in Windows' own terms: message numbers,
// virtual-key codes and the 800 x 600 client frame. The SDL translation (platform/SdlInput.h)
// produces them from real events; tests write them by hand.

#include <cstdint>

namespace platform {

// Message numbers as Windows has them.
constexpr uint32_t kMsgActivate = 0x0006;     // wParam: 0 inactive, 1 active, 2 active by click
constexpr uint32_t kMsgKeyDown = 0x0100;      // wParam: virtual key; repeats while held
constexpr uint32_t kMsgKeyUp = 0x0101;        // wParam: virtual key
constexpr uint32_t kMsgChar = 0x0102;         // wParam: character code 0 .. 255
constexpr uint32_t kMsgMouseMove = 0x0200;    // x, y: pointer in the client frame
constexpr uint32_t kMsgLButtonDown = 0x0201;  // mouse buttons carry the pointer too
constexpr uint32_t kMsgLButtonUp = 0x0202;
constexpr uint32_t kMsgRButtonDown = 0x0204;
constexpr uint32_t kMsgRButtonUp = 0x0205;
constexpr uint32_t kMsgMButtonDown = 0x0207;
constexpr uint32_t kMsgMButtonUp = 0x0208;

constexpr uint32_t kActivateInactive = 0;
constexpr uint32_t kActivateActive = 1;
constexpr uint32_t kActivateClickActive = 2;

struct InputEvent {
  uint32_t message = 0;
  uint32_t wParam = 0;
  // Pointer position for mouse messages, in client pixels; outside 0 .. 799 / 0 .. 599 while
  // a button drags the pointer beyond the window.
  int x = 0;
  int y = 0;
};

// The size of the client frame every position is given in, whatever the window's real size.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '7').
namespace vk {
constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kMButton = 0x04;
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kClear = 0x0C;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kMenu = 0x12;  // Alt
constexpr int kPause = 0x13;
constexpr int kCapital = 0x14;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;  // Page Up
constexpr int kNext = 0x22;   // Page Down
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kSelect = 0x29;
constexpr int kPrint = 0x2A;
constexpr int kExecute = 0x2B;
constexpr int kSnapshot = 0x2C;  // Print Screen
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kHelp = 0x2F;
constexpr int kLWin = 0x5B;
constexpr int kRWin = 0x5C;
constexpr int kApps = 0x5D;
constexpr int kNumpad0 = 0x60;  // .. kNumpad0 + 9
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;  // .. kF1 + 23 for F24
constexpr int kNumLock = 0x90;
constexpr int kScroll = 0x91;
constexpr int kOemSemicolon = 0xBA;  // the US layout's ;:
constexpr int kOemPlus = 0xBB;
constexpr int kOemComma = 0xBC;
constexpr int kOemMinus = 0xBD;
constexpr int kOemPeriod = 0xBE;
constexpr int kOemSlash = 0xBF;
constexpr int kOemBackquote = 0xC0;
constexpr int kOemOpenBracket = 0xDB;
constexpr int kOemBackslash = 0xDC;
constexpr int kOemCloseBracket = 0xDD;
constexpr int kOemQuote = 0xDE;
constexpr int kOem102 = 0xE2;  // the extra key beside left Shift on European keyboards
}  // namespace vk

// Moves the system pointer to a position of the client frame of the window that has the
// pointer or the keyboard; nothing when there is no such window.
void WarpMouse(int x, int y);

}  // namespace platform
