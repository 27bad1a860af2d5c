/*
 * Turns SDL events into window-message records and moves the mouse in the same coordinates.
 * TranslateSdlEvent picks the case by event type and fills the caller's array: keys go through
 * VirtualKeyFromSdl, typed text through NextCodePoint and Windows1252FromCodePoint, and mouse
 * positions through ToClientFrame. WarpMouse scales the other way, from client frame to window
 * pixels. The code keeps no state between calls, though both scaling functions ask SDL for the
 * window's current size.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

namespace platform {
namespace {

// Several key codes may share a virtual key: left and right Shift both give kShift, so the side is
// lost. A key code should stand in the table once, as the search takes the first match.
struct KeyPair {
  SDL_Keycode key;
  int virtualKey;
};

// Keys whose virtual key is not their ASCII code.
const KeyPair kKeyTable[] = {
    {SDLK_BACKSPACE, vk::kBack},
    {SDLK_TAB, vk::kTab},
    {SDLK_CLEAR, vk::kClear},
    {SDLK_RETURN, vk::kReturn},
    {SDLK_RETURN2, vk::kReturn},
    {SDLK_KP_ENTER, vk::kReturn},
    {SDLK_LSHIFT, vk::kShift},
    {SDLK_RSHIFT, vk::kShift},
    {SDLK_LCTRL, vk::kControl},
    {SDLK_RCTRL, vk::kControl},
    {SDLK_LALT, vk::kMenu},
    {SDLK_RALT, vk::kMenu},
    {SDLK_PAUSE, vk::kPause},
    {SDLK_CAPSLOCK, vk::kCapital},
    {SDLK_ESCAPE, vk::kEscape},
    {SDLK_SPACE, vk::kSpace},
    {SDLK_PAGEUP, vk::kPrior},
    {SDLK_PAGEDOWN, vk::kNext},
    {SDLK_END, vk::kEnd},
    {SDLK_HOME, vk::kHome},
    {SDLK_LEFT, vk::kLeft},
    {SDLK_UP, vk::kUp},
    {SDLK_RIGHT, vk::kRight},
    {SDLK_DOWN, vk::kDown},
    {SDLK_SELECT, vk::kSelect},
    {SDLK_EXECUTE, vk::kExecute},
    {SDLK_PRINTSCREEN, vk::kSnapshot},
    {SDLK_INSERT, vk::kInsert},
    {SDLK_DELETE, vk::kDelete},
    {SDLK_HELP, vk::kHelp},
    {SDLK_LGUI, vk::kLWin},
    {SDLK_RGUI, vk::kRWin},
    {SDLK_APPLICATION, vk::kApps},
    {SDLK_KP_MULTIPLY, vk::kMultiply},
    {SDLK_KP_PLUS, vk::kAdd},
    {SDLK_KP_MINUS, vk::kSubtract},
    {SDLK_KP_DIVIDE, vk::kDivide},
    {SDLK_NUMLOCKCLEAR, vk::kNumLock},
    {SDLK_SCROLLLOCK, vk::kScroll},
    {SDLK_SEMICOLON, vk::kOemSemicolon},
    {SDLK_EQUALS, vk::kOemPlus},
    {SDLK_PLUS, vk::kOemPlus},
    {SDLK_COMMA, vk::kOemComma},
    {SDLK_MINUS, vk::kOemMinus},
    {SDLK_PERIOD, vk::kOemPeriod},
    {SDLK_SLASH, vk::kOemSlash},
    {SDLK_BACKQUOTE, vk::kOemBackquote},
    {SDLK_LEFTBRACKET, vk::kOemOpenBracket},
    {SDLK_BACKSLASH, vk::kOemBackslash},
    {SDLK_RIGHTBRACKET, vk::kOemCloseBracket},
    {SDLK_QUOTE, vk::kOemQuote},
    {SDLK_LESS, vk::kOem102},
};

// Keypad keys: with Num Lock, without.
struct KeypadKey {
  // These keys are looked up before kKeyTable, with the Num Lock bit of the event's modifiers
  // choosing the column.
  SDL_Keycode key;
  int withNumLock;
  int withoutNumLock;
};
const KeypadKey kKeypad[] = {
    {SDLK_KP_0, vk::kNumpad0 + 0, vk::kInsert}, {SDLK_KP_1, vk::kNumpad0 + 1, vk::kEnd},
    {SDLK_KP_2, vk::kNumpad0 + 2, vk::kDown},   {SDLK_KP_3, vk::kNumpad0 + 3, vk::kNext},
    {SDLK_KP_4, vk::kNumpad0 + 4, vk::kLeft},   {SDLK_KP_5, vk::kNumpad0 + 5, vk::kClear},
    {SDLK_KP_6, vk::kNumpad0 + 6, vk::kRight},  {SDLK_KP_7, vk::kNumpad0 + 7, vk::kHome},
    {SDLK_KP_8, vk::kNumpad0 + 8, vk::kUp},     {SDLK_KP_9, vk::kNumpad0 + 9, vk::kPrior},
    {SDLK_KP_PERIOD, vk::kDecimal, vk::kDelete},
};

// Windows-1252 bytes 0x80 .. 0x9F as Unicode; 0 where the set has a gap.
const uint16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Keys that Windows' message translation also delivers as characters.
int CharacterOfKey(int virtualKey) {
  // SDL's text events do not carry these keys, so their characters are made from the key press.
  // Space is left out because it arrives as text, and adding it would deliver it twice. The -1
  // stands for no character.
  switch (virtualKey) {
    case vk::kReturn:
      return '\r';
    case vk::kBack:
      return '\b';
    case vk::kTab:
      return '\t';
    case vk::kEscape:
      return 27;
    default:
      return -1;
  }
}

// Window pixels to the client frame, for windows that are not 800 x 600 (full screen).
void ToClientFrame(uint32_t windowId, int x, int y, InputEvent& out) {
  // The unscaled position is stored first and stays if the window is gone, has no size or already
  // has the client size.
  out.x = x;
  out.y = y;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0 || (w == kClientWidth && h == kClientHeight)) return;
  // Multiplies in 64 bits before dividing, so the product cannot overflow and the fraction is not
  // lost early. In a window 1600 wide, x 1000 becomes 1000 * 800 / 1600 = 500; the last pixel,
  // 1599, becomes 799.
  out.x = int(int64_t(x) * kClientWidth / w);
  out.y = int(int64_t(y) * kClientHeight / h);
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes come back as 0xFFFD.
uint32_t NextCodePoint(const char* text, int length, int& i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons below.
  auto byte = [&](int k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a sequence, so as a
  // lead it is malformed.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead: five, four or three for one, two or three following bytes.
  // For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
  uint32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that does not fit is not consumed, so the next call starts with it and a valid
    // character after a broken one survives.
    if (i >= length || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

int Windows1252FromCodePoint(uint32_t codePoint) {
  // In these ranges the byte equals the code point. 0x80 to 0x9F are left out because the set uses
  // those bytes for other characters; such code points find no entry below and give -1.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
  for (int i = 0; i < 32; ++i) {
    // The index is the distance from 0x80: 0x20AC is entry 0 and gives 0x80, 0x2122 is entry 25
    // and gives 0x99.
    if (k1252High[i] != 0 && k1252High[i] == codePoint) return 0x80 + i;
  }
  return -1;
}

// The key code is tried first, so a key gives the letter its layout assigns to it; the position
// counts only when every lookup by key code has failed.
int VirtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers) {
  // Virtual keys of letters are the upper-case codes, while SDL gives lower case whether or not
  // Shift is down.
  if (keycode >= 'a' && keycode <= 'z') return keycode - 'a' + 'A';
  if (keycode >= '0' && keycode <= '9') return keycode;
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return vk::kF1 + (keycode - SDLK_F1);
  // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own; F13
  // lands 12 after F1.
  if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return vk::kF1 + 12 + (keycode - SDLK_F13);
  for (const KeypadKey& k : kKeypad) {
    if (k.key == keycode) return (modifiers & KMOD_NUM) != 0 ? k.withNumLock : k.withoutNumLock;
  }
  for (const KeyPair& k : kKeyTable) {
    if (k.key == keycode) return k.virtualKey;
  }
  // Layouts whose letter keys produce no ASCII key code still have the key's position.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // On a Cyrillic layout the key in the place of Q has no ASCII code, but its scan code is 16
    // after A, which gives 'Q'.
    return 'A' + (scancode - SDL_SCANCODE_A);
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return '1' + (scancode - SDL_SCANCODE_1);
  }
  // SDL orders the scan codes 1 to 9 and then 0, so zero cannot share the range above.
  if (scancode == SDL_SCANCODE_0) return '0';
  return 0;
}

int TranslateSdlEvent(const SDL_Event& event, InputEvent* out, int capacity) {
  int count = 0;
  // Appends one message, or returns null when the array is full; the message is then dropped and
  // the count stays within capacity. Callers that fill in a position must check for null.
  auto add = [&](uint32_t message, uint32_t wParam) -> InputEvent* {
    if (count >= capacity) return nullptr;
    InputEvent& e = out[count++];
    // Clears what an earlier use of the array left in the fields that are not set here.
    e = InputEvent{};
    e.message = message;
    e.wParam = wParam;
    return &e;
  };

  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        add(kMsgActivate, kActivateActive);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        add(kMsgActivate, kActivateInactive);
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      int virtualKey = VirtualKeyFromSdl(key.sym, key.scancode, key.mod);
      if (virtualKey == 0) break;
      bool down = event.type == SDL_KEYDOWN;
      // Auto-repeated presses are not filtered, so each one gives another key-down and, for the
      // keys of CharacterOfKey, another character.
      add(down ? kMsgKeyDown : kMsgKeyUp, uint32_t(virtualKey));
      int character = CharacterOfKey(virtualKey);
      // Follows the key-down in the array, and a key-up gives no character.
      if (down && character >= 0) add(kMsgChar, uint32_t(character));
      break;
    }

    case SDL_TEXTINPUT: {
      const char* text = event.text.text;
      // The count stops at the terminator or the end of SDL's fixed buffer, whichever comes first.
      int length = 0;
      while (length < int(sizeof(event.text.text)) && text[length] != '\0') ++length;
      for (int i = 0; i < length;) {
        // One pass takes a whole sequence: the bytes E2 82 AC give 0x20AC and then the single
        // character 0x80. Malformed input comes as 0xFFFD, which has no byte in the set, and is
        // dropped by the test below.
        int character = Windows1252FromCodePoint(NextCodePoint(text, length, i));
        if (character > 0) add(kMsgChar, uint32_t(character));
      }
      break;
    }

    case SDL_MOUSEMOTION:
      if (InputEvent* e = add(kMsgMouseMove, 0)) {
        ToClientFrame(event.motion.windowID, event.motion.x, event.motion.y, *e);
      }
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      uint32_t message = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          message = down ? kMsgLButtonDown : kMsgLButtonUp;
          break;
        case SDL_BUTTON_RIGHT:
          message = down ? kMsgRButtonDown : kMsgRButtonUp;
          break;
        case SDL_BUTTON_MIDDLE:
          message = down ? kMsgMButtonDown : kMsgMButtonUp;
          break;
        default:
          break;
      }
      // Buttons other than left, right and middle have no message and are ignored.
      if (message == 0) break;
      if (InputEvent* e = add(message, 0)) {
        ToClientFrame(event.button.windowID, event.button.x, event.button.y, *e);
      }
      break;
    }

    default:
      break;
  }
  return count;
}

void WarpMouse(int x, int y) {
  // The window under the pointer comes first, then the one with keyboard focus; with neither, the
  // call does nothing.
  SDL_Window* window = SDL_GetMouseFocus();
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  if (window == nullptr) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // Takes x and y in the client frame: x 400 in a window 1600 wide becomes 400 * 1600 / 800 = 800.
  // A window without a size leaves them unscaled.
  if (w > 0 && h > 0) {
    x = int(int64_t(x) * w / kClientWidth);
    y = int(int64_t(y) * h / kClientHeight);
  }
  SDL_WarpMouseInWindow(window, x, y);
}

}  // namespace platform
