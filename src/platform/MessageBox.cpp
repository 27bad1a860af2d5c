#include "platform/MessageBox.h"

#include <SDL.h>

#include <mutex>

namespace platform {
namespace {
std::mutex g_sinkMutex;
MessageBoxSink g_sink;
}  // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) {
  MessageBoxSink sink;
  {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    sink = g_sink;
  }
  if (sink) {
    sink(caption, text, kind);
    return;
  }
  Uint32 flags = kind == kMessageError     ? SDL_MESSAGEBOX_ERROR
                 : kind == kMessageWarning ? SDL_MESSAGEBOX_WARNING
                                           : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
}

void SetMessageBoxSink(MessageBoxSink sink) {
  std::lock_guard<std::mutex> lock(g_sinkMutex);
  g_sink = std::move(sink);
}

}  // namespace platform
