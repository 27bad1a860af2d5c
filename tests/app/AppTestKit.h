#pragma once
// What the shell's tests share: a program folder of their own, and an engine factory and a
// renderer that log what the shell asks of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFolderTest.h"
#include "RenderDX8/RenderDx8.h"
#include "app/EngineFactory.h"
#include "core/Config.h"

using Log = std::vector<std::string>;

// The renderer over whatever graphics back end is installed, logging the display requests.
class LoggingRenderer : public RenderDx8 {
 public:
  explicit LoggingRenderer(Log& log) : log_(log) {}
  ~LoggingRenderer() override { log_.push_back("release renderer"); }

  bool Init(platform::WindowHandle* window) override {
    log_.push_back("renderer init");
    return failInit ? false : RenderDx8::Init(window);
  }
  bool FindDisplayMode(DisplayDesc* desc, bool sameSizeOnly) override {
    log_.push_back("find mode near " + std::to_string(desc->refreshRate) + " Hz" +
                   (sameSizeOnly ? ", same size" : ""));
    return RenderDx8::FindDisplayMode(desc, sameSizeOnly);
  }
  bool SetDisplay(const DisplayDesc& desc) override {
    bool ok = RenderDx8::SetDisplay(desc);
    log_.push_back("set display " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                   " " + std::to_string(desc.refreshRate) + " Hz" + (ok ? "" : " failed"));
    return ok;
  }

  bool failInit = false;

 private:
  Log& log_;
};

// Logs every slot; each creation can be made to fail. The intro plays `introFrames` frames
// when it is started; the game runs `gameFrames` frames.
class LoggingFactory : public EngineFactory {
 public:
  bool CreateInput(platform::WindowHandle* window) override {
    log.push_back("create input");
    return !failInput && EngineFactory::CreateInput(window);
  }
  void DeleteInput() override {
    log.push_back("delete input");
    EngineFactory::DeleteInput();
  }
  bool CreateResourceManager() override {
    log.push_back("create resource manager");
    return !failResourceManager && EngineFactory::CreateResourceManager();
  }
  void ReleaseResourceManager() override {
    log.push_back("release resource manager");
    EngineFactory::ReleaseResourceManager();
  }
  RenderDx8* CreateRenderer(const char* name) override {
    log.push_back(std::string("create renderer ") + name);
    if (failRenderer) return nullptr;
    auto* renderer = new LoggingRenderer(log);
    renderer->failInit = failRendererInit;
    return renderer;
  }
  bool CreateSoundManager(platform::WindowHandle* /*window*/) override {
    log.push_back("create sound manager");
    return !failSoundManager;
  }
  void DeleteSoundManager() override { log.push_back("delete sound manager"); }
  bool StartIntro() override {
    log.push_back("start intro");
    introLeft = introFrames;
    hasIntro = true;
    return !failIntro;
  }
  bool HasIntro() override { return hasIntro; }
  bool UpdateIntro() override {
    log.push_back("intro frame");
    ++introUpdates;
    return --introLeft > 0;
  }
  void DeleteIntro() override {
    log.push_back("delete intro");
    hasIntro = false;
  }
  bool CreateGame(const char* gameFile) override {
    log.push_back(std::string("create game ") + gameFile);
    hasGame = true;
    gameLeft = gameFrames;
    return !failGame;
  }
  bool HasGame() override { return hasGame; }
  bool UpdateGame() override {
    log.push_back("game frame");
    return --gameLeft > 0;
  }
  void DeleteGame() override {
    log.push_back("delete game");
    hasGame = false;
  }

  Log log;
  bool failInput = false;
  bool failResourceManager = false;
  bool failRenderer = false;
  bool failRendererInit = false;
  bool failSoundManager = false;
  bool failIntro = false;
  bool failGame = false;
  int introFrames = 1;
  int gameFrames = 1;
  int introUpdates = 0;

 private:
  bool hasIntro = false;
  bool hasGame = false;
  int introLeft = 0;
  int gameLeft = 0;
};

// The log entries shut-down always makes, in order.
inline Log ShutdownLog() {
  return {"delete intro", "delete game", "delete sound manager", "delete input",
          "release resource manager"};
}
