#pragma once
// SDL events turned into the window messages Windows would have sent for them. Only platform
// code and its tests include this; the declaration below needs no SDL header.

#include <cstdint>

#include "platform/InputEvents.h"

union SDL_Event;

namespace platform {

// One SDL event makes at most this many messages (a text event of up to 32 bytes).
constexpr int kMaxMessagesPerSdlEvent = 32;

// Writes the messages for `event` to `out` (room for `capacity`) and returns how many there
// are; 0 for events the input device does not care about. Key presses give a key-down message,
// and Enter, Backspace, Tab and Escape a character message after it, as Windows' translation
// does; typed text gives one character message per character of the Windows-1252 set (others
// are dropped). Mouse positions are scaled from the window's size to the client frame.
int TranslateSdlEvent(const SDL_Event& event, InputEvent* out, int capacity);

// The virtual key of an SDL key code (scan code as fallback for letters and digits on layouts
// that give none); 0 for keys without one. Keypad digits are Numpad keys with Num Lock on
// (`modifiers` holds SDL's key modifiers) and the navigation keys printed on them with it off.
int VirtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers);

// The Windows-1252 byte of a Unicode code point, or -1 when the set has none.
int Windows1252FromCodePoint(uint32_t codePoint);

}  // namespace platform
