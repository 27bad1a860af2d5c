#pragma once
// A game that records what reaches its subtitle service, published as g_game while it lives,
// and a stream that collects what is written to it.

#include <string>
#include <vector>

#include "core/Stream.h"
#include "world/Game.h"

class SubtitleRecorder : public Game {
 public:
  SubtitleRecorder() { g_game = this; }
  ~SubtitleRecorder() override { g_game = nullptr; }
  void ShowSubtitle(const char* text) override {
    events.push_back(std::string("show:") + text);
    Game::ShowSubtitle(text);
  }
  void HideSubtitle() override {
    events.push_back("hide");
    Game::HideSubtitle();
  }
  // The events since the last call, joined with " | ".
  std::string Take() {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " | ") + e;
    events.clear();
    return out;
  }
  std::vector<std::string> events;
};

class WrittenStream : public Stream {
 public:
  bool Open(const char*, int) override { return true; }
  void Close() override {}
  int Read(void*, int) override { return 0; }
  int Write(const void* buffer, int count) override {
    bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
  }
  int Tell() override { return static_cast<int>(bytes.size()); }
  int Size() override { return static_cast<int>(bytes.size()); }
  int Seek(int, int) override { return 0; }
  std::string bytes;
};
