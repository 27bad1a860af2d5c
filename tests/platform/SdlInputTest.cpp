/*
 * Builds SDL events by hand and checks the Windows-style messages they turn into: keys,
 * characters, mouse and focus changes. Key and Text make the keyboard input, the mouse and window
 * tests fill in a cleared event themselves, and Translate collects what the translator wrote. One
 * event can give no message, one or several, so the number of messages matters as much as their
 * content. Only the last test needs a real window.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/SdlInput.h"

namespace {

using namespace platform;

std::vector<InputEvent> Translate(const SDL_Event& event) {
  InputEvent out[kMaxMessagesPerSdlEvent];
  // The returned count says how many entries were filled; the rest of the array is not looked at.
  int n = TranslateSdlEvent(event, out, kMaxMessagesPerSdlEvent);
  return std::vector<InputEvent>(out, out + n);
}

SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
              uint16_t mod = KMOD_NONE) {
  SDL_Event e;
  // SDL_Event is a union, so it is cleared whole; fields left unset, such as windowID, are then
  // zero instead of stack garbage.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  // One byte is held back because strncpy adds no terminator to a text that fills the array; the
  // cleared last byte serves as one.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

TEST(SdlInput, KeysBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    int virtualKey;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, 'Z'},
      {SDLK_7, SDL_SCANCODE_7, KMOD_NONE, '7'},
      {SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, vk::kF1 + 1},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, vk::kDelete},
      {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, vk::kHome},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, vk::kLeft},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, vk::kDown},
      {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, vk::kSnapshot},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_NONE, vk::kShift},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE, vk::kControl},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, vk::kSpace},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, vk::kReturn},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, vk::kNumpad0 + 4},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, vk::kLeft},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, vk::kDelete},
      {0x0444, SDL_SCANCODE_A, KMOD_NONE, 'A'},  // a Cyrillic layout's letter on the A key
      {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE, 0},
  };
  // Keypad 4 depends on the modifier: a digit with KMOD_NUM, the left arrow without it. Where the
  // symbol is no known key the scancode decides, and 0 means that the key has no virtual key.
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.sym, c.scancode, c.mod), c.virtualKey) << "key " << c.sym;
  }
}

TEST(SdlInput, EditKeysAlsoArriveAsCharactersLikeWindowsDeliversThem) {
  struct Case {
    SDL_Keycode sym;
    uint32_t virtualKey;
    uint32_t character;
  };
  const Case cases[] = {
      {SDLK_RETURN, vk::kReturn, 13},
      {SDLK_BACKSPACE, vk::kBack, 8},
      {SDLK_TAB, vk::kTab, 9},
      {SDLK_ESCAPE, vk::kEscape, 27},
  };
  for (const Case& c : cases) {
    // The order counts: the key message comes first and its character second. Releasing the key
    // gives no character.
    std::vector<InputEvent> down = Translate(Key(SDL_KEYDOWN, c.sym));
    ASSERT_EQ(down.size(), 2u) << c.sym;
    EXPECT_EQ(down[0].message, kMsgKeyDown);
    EXPECT_EQ(down[0].wParam, c.virtualKey);
    EXPECT_EQ(down[1].message, kMsgChar);
    EXPECT_EQ(down[1].wParam, c.character);
    std::vector<InputEvent> up = Translate(Key(SDL_KEYUP, c.sym));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, kMsgKeyUp);
    EXPECT_EQ(up[0].wParam, c.virtualKey);
  }
  // An ordinary key is no character by itself; its text comes separately.
  std::vector<InputEvent> letter = Translate(Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q));
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_EQ(letter[0].wParam, uint32_t('Q'));
  // A key without a virtual key gives no message at all, not one that carries 0.
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_VOLUMEUP)).empty());
}

TEST(SdlInput, TextBecomesWindows1252Characters) {
  std::vector<InputEvent> text = Translate(Text("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD!"));  // a é € 中 !
  std::vector<uint32_t> codes;
  for (const InputEvent& e : text) {
    EXPECT_EQ(e.message, kMsgChar);
    codes.push_back(e.wParam);
  }
  // The euro sign, U+20AC, has code 0x80 in Windows-1252. The Chinese character has no code there
  // and is dropped without a substitute, and the "!" after it still arrives.
  EXPECT_EQ(codes, (std::vector<uint32_t>{'a', 0xE9, 0x80, '!'}));
  EXPECT_EQ(Windows1252FromCodePoint(0x201C), 0x93);
  EXPECT_EQ(Windows1252FromCodePoint(0x81), -1);  // a C1 control, never typed
  // A cut-off sequence is dropped, not read past.
  std::vector<InputEvent> broken = Translate(Text("\xC3"));
  EXPECT_TRUE(broken.empty());
}

TEST(SdlInput, MouseAndFocusEvents) {
  SDL_Event e;
  // windowID stays 0, which names no window, so the positions come through unscaled, negative ones
  // included.
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = -15;
  e.motion.y = 640;
  std::vector<InputEvent> move = Translate(e);
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].message, kMsgMouseMove);
  EXPECT_EQ(move[0].x, -15);
  EXPECT_EQ(move[0].y, 640);

  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 20;
  e.button.y = 30;
  std::vector<InputEvent> press = Translate(e);
  ASSERT_EQ(press.size(), 1u);
  EXPECT_EQ(press[0].message, kMsgRButtonDown);
  EXPECT_EQ(press[0].x, 20);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  EXPECT_EQ(Translate(e).at(0).message, kMsgLButtonUp);

  // The window fields share memory with the button fields just used, so the event is cleared again
  // before it changes its kind.
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  std::vector<InputEvent> lost = Translate(e);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].message, kMsgActivate);
  EXPECT_EQ(lost[0].wParam, kActivateInactive);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(Translate(e).at(0).wParam, kActivateActive);
  e.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_TRUE(Translate(e).empty());
}

TEST(SdlInput, NeverWritesPastTheCallersRoom) {
  InputEvent out[3];
  // This entry lies outside the room of 2 passed below and acts as a guard. Eight letters would
  // need eight messages; the first two are delivered and the rest dropped.
  out[2].message = 0xDEAD;
  EXPECT_EQ(TranslateSdlEvent(Text("abcdefgh"), out, 2), 2);
  EXPECT_EQ(out[1].wParam, uint32_t('b'));
  EXPECT_EQ(out[2].message, 0xDEADu);
}

// Needs a display (the tests run under a virtual X server); skipped without one.
TEST(SdlInput, PositionsInALargerWindowScaleToTheClientFrame) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("input", 0, 0, 1600, 1200, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << SDL_GetError();
  }
  // The window may not get the size asked for, so the event's point is taken from the real one:
  // halfway across and a quarter down.
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  e.motion.x = w / 2;
  e.motion.y = h / 4;
  // Translated while the window still exists, because the scale depends on the window that
  // windowID names.
  std::vector<InputEvent> move = Translate(e);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Checked only after the clean-up, since a failing ASSERT returns at once and would leave the
  // window and the video subsystem open.
  ASSERT_EQ(move.size(), 1u);
  // The client frame is 800 by 600: half of 800 is 400 and a quarter of 600 is 150. The tolerance
  // of 1 allows for rounding.
  EXPECT_NEAR(move[0].x, 400, 1);
  EXPECT_NEAR(move[0].y, 150, 1);
}

}  // namespace
