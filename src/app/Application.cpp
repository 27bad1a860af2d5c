/*
 * Carries the program from configuration to exit code. Run takes data, window and engine in turn,
 * skipping the later steps once one returns false, and gives the message loop this object, whose
 * Frame does the work of each pass. Steps share the global pointers for configuration, file system
 * and renderer, so their order matters both ways. A start that fails part way undoes nothing
 * itself but leaves that to the shutdown methods.
 */
#include "app/Application.h"

#include <cstdio>
#include <string>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "app/GameWindow.h"
#include "core/Config.h"
#include "core/EpisodeInfo.h"
#include "core/FileSystem.h"
#include "core/KorvelException.h"
#include "core/MemoryManager.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

using namespace platform;

namespace {

constexpr int kWindowClientWidth = 800;
constexpr int kWindowClientHeight = 600;
constexpr uint32_t kFullScreenStyle = kWsPopup | kWsClipSiblings | kWsClipChildren;
constexpr uint32_t kWindowedStyle =
    kWsCaption | kWsSysMenu | kWsMinimizeBox | kWsClipSiblings | kWsClipChildren;

void MountLanguagePackages(FileSystem& fileSystem, const char* language) {
  if (!IsPackageLanguage(language)) return;
  const std::string suffix = language;
  fileSystem.Mount(("System\\system_" + suffix + ".kfl").c_str());
  MountNumberedPackages(fileSystem, "System\\update_" + suffix + "_", ".kfl");
}

// Says why the program cannot start: on stderr, which a terminal or a log keeps even where no
// window can be shown, and in a message box.
void ReportFailedStart(const std::string& why) {
  std::fprintf(stderr, "vorn: %s\n", why.c_str());
  ShowMessageBox("ERROR", why, kMessageError);
}

}  // namespace

Application::Application(EngineFactory* factory)
    : factory_(factory != nullptr ? factory : &defaultFactory_) {}

int Application::Run() {
  g_config = new Config;
  g_config->Load();

  // The window object lives on Run's stack, so both pointers to it are cleared before Run returns.
  GameWindow gameWindow;
  window = &gameWindow;
  g_gameWindow = &gameWindow;

  bool ready = InitData();
  if (ready) {
    gameWindow.style = g_config->fullScreen ? kFullScreenStyle : kWindowedStyle;
    ready = gameWindow.RegisterClass();
  }
  if (ready) {
    int x = 0, y = 0, width = kWindowClientWidth, height = kWindowClientHeight;
    if (!g_config->fullScreen) {
      // The size so far is the client area; a windowed style adds borders and a caption around it.
      // With a frame of 3, a caption of 19 and a 1024 x 768 screen, the window is 806 x 625 at
      // 109, 71.
      width += 2 * GetSystemMetric(kSmCxDlgFrame);
      height += 2 * GetSystemMetric(kSmCyDlgFrame) + GetSystemMetric(kSmCyCaption);
      x = (GetSystemMetric(kSmCxScreen) - width) / 2;
      y = (GetSystemMetric(kSmCyScreen) - height) / 2;
    }
    ready = gameWindow.Create(x, y, width, height);
    if (!ready) {
      ReportFailedStart(std::string("The game window could not be opened: ") + LastWindowError());
    }
  }
  bool started = false;
  if (ready) {
    ShowWindow(gameWindow.handle);
    UpdateWindow(gameWindow.handle);
    try {
      started = InitEngine();
      if (started) MessageLoop(gameWindow, *this, quit);
    } catch (IException* exception) {
      ReportAndRelease(exception);
      started = false;
    }
    // Runs after a failed InitEngine as well, since the deleting slots accept that nothing was
    // made. It comes before Destroy because input, renderer and sound were given the window's
    // handle.
    ShutdownEngine();
    gameWindow.Destroy();
  }
  ShutdownData();

  // Must follow ShutdownEngine, as the sound manager still writes its volumes to the
  // configuration.
  g_config->Save();
  delete g_config;
  g_config = nullptr;
  g_gameWindow = nullptr;
  window = nullptr;
  // Emptied chunks kept for reuse go back to the system once nothing more will be made.
  MemoryManager::Shutdown();
  return started ? 0 : 1;
}

bool Application::InitData() {
  g_FileSystem = CreateFileSystem("Data");
  char root[1024];
  g_FileSystem->GetRoot(root, sizeof root);
  const std::string dataFolder = platform::ToOsPath(root);
  if (!platform::IsHostFolder(dataFolder)) {
    ReportFailedStart("The Data folder was not found: " + dataFolder);
    return false;
  }
  if (!g_FileSystem->Mount("System\\system.kfl")) {
    ReportFailedStart("The System package could not be opened: " +
                      platform::ToOsPath(std::string(root) + "System\\system.kfl"));
    return false;
  }
  MountNumberedPackages(*g_FileSystem, "System\\update_", ".kfl");
  g_config->LoadLanguages();
  MountLanguagePackages(*g_FileSystem, g_config->ContentLanguage());
  g_episodeInfo = new EpisodeInfo;
  return g_episodeInfo->Init();
}

bool Application::InitEngine() {
  if (!factory_->CreateInput(window->handle)) return false;
  if (!factory_->CreateResourceManager()) return false;
  g_renderer = factory_->CreateRenderer("RenderDX8");
  if (g_renderer == nullptr) return false;
  if (!g_renderer->Init(window->handle)) {
    ReportFailedStart("The graphics device could not be started (it needs OpenGL 2.1 with "
                      "framebuffer objects).");
    return false;
  }
  if (!SetDisplayMode()) return false;
  SetStartupRenderStates(g_renderer);
  if (!factory_->CreateSoundManager(window->handle)) return false;
  return factory_->StartIntro();
}

// `display` refers into g_config, so a mode found here is also the one Run saves on exit. The
// first search's result is ignored because SetDisplay decides; if it refuses, one more search and
// one more attempt follow before the error is reported.
bool Application::SetDisplayMode() {
  DisplayDesc& display = g_config->display;
  if (Config::IsFirstRun()) {
    display.refreshRate = kFirstRunRefreshRate;
    g_renderer->FindDisplayMode(&display, true);
  }
  if (g_renderer->SetDisplay(display)) return true;
  if (g_renderer->FindDisplayMode(&display, true) && g_renderer->SetDisplay(display)) return true;
  ReportFailedStart(g_renderer->GetLastErrorText());
  return false;
}

// The intro and the game go first because they use the services below them: IntroPlayer::Close,
// for one, hands its channel back to the sound manager.
void Application::ShutdownEngine() {
  factory_->DeleteIntro();
  factory_->DeleteGame();
  factory_->DeleteSoundManager();
  factory_->DeleteInput();
  factory_->ReleaseResourceManager();
  ReleaseRenderer(g_renderer);
  g_renderer = nullptr;
}

void Application::ShutdownData() {
  delete g_episodeInfo;
  g_episodeInfo = nullptr;
  delete g_FileSystem;
  g_FileSystem = nullptr;
}

void Application::Frame() {
  if (g_renderer->CheckDevice()) {
    g_renderer->ClearColor(0.0f, 0.0f, 0.0f);
    g_renderer->ClearDepth(1.0f);
    g_renderer->BeginScene();
    if (factory_->HasIntro()) {
      // The pass that ends the intro only creates the game, whose first UpdateGame comes in the
      // next pass.
      if (!factory_->UpdateIntro()) {
        factory_->DeleteIntro();
        if (!factory_->CreateGame("game.xml")) quit = true;
      }
    } else if (factory_->HasGame()) {
      if (!factory_->UpdateGame()) quit = true;
    }
    g_renderer->EndScene();
    g_renderer->Present();
  } else {
    quit = true;
  }
  // Read after the frame, so a close request set by GameWindow::WindowProc lets the current frame
  // finish.
  if (window->closeRequest) {
    window->closeRequest = false;
    quit = true;
  }
}
