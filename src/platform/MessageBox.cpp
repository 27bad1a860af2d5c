/*
 * Shows a modal box through SDL, or hands it to an installed sink instead. Both show functions ask
 * ToSink first and reach SDL only when it returns false. The sink is shared by all threads, and
 * each access to it holds g_sinkMutex.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <mutex>

namespace platform {
namespace {
std::mutex g_sinkMutex;
MessageBoxSink g_sink;

Uint32 SdlFlags(MessageBoxKind kind) {
  return kind == kMessageError     ? SDL_MESSAGEBOX_ERROR
         : kind == kMessageWarning ? SDL_MESSAGEBOX_WARNING
                                   : SDL_MESSAGEBOX_INFORMATION;
}

// True when a sink took the box.
bool ToSink(const std::string& caption, const std::string& text, MessageBoxKind kind,
            const std::string& button) {
  MessageBoxSink sink;
  {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    // The copy lets the sink run after the lock is released, so a sink that itself calls
    // SetMessageBoxSink or shows another box does not deadlock on this non-recursive mutex.
    sink = g_sink;
  }
  if (!sink) return false;
  sink(caption, text, kind, button);
  return true;
}
}  // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) {
  if (ToSink(caption, text, kind, "OK")) return;
  SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
}

void ShowMessageBoxWithButton(const std::string& caption, const std::string& text,
                              const std::string& button, MessageBoxKind kind) {
  if (ToSink(caption, text, kind, button)) return;
  // Enter and Escape both press the one button, as does closing the box.
  SDL_MessageBoxButtonData buttonData{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
      button.c_str()};
  SDL_MessageBoxData data{SdlFlags(kind), nullptr, caption.c_str(), text.c_str(), 1,
                          &buttonData,    nullptr};
  // With a single button the id written here tells nothing apart, so it is dropped.
  int pressed = 0;
  SDL_ShowMessageBox(&data, &pressed);
}

void SetMessageBoxSink(MessageBoxSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

bool MessageBoxSinkInstalled() {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  return static_cast<bool>(g_sink);
}

}  // namespace platform
