/*
 * Draws a failure report in a small SDL window of its own and blocks the caller until the user
 * dismisses it. RunReportWindow builds a ReportWindow on the stack, opens it and runs its event
 * loop; if a sink is installed or opening fails, the same report goes to a message box. While the
 * window is up, its handle and title are published under a mutex, and the query and push functions
 * reach it through them. The push functions only queue SDL events, so a simulated click or close
 * takes the same path through the loop as a real one.
 */
#include "platform/ReportWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>

#include "platform/MessageBox.h"
#include "platform/WindowClass.h"
#include "platform/WindowSdl.h"

namespace platform {
namespace {

// The two faces in pixel heights near the desktop's own: the heavy system font of a heading
// and the small GUI font of dialog lines and buttons.
constexpr const char* kSystemFontFile = VORN_FONT_FOLDER "/DejaVuSans-Bold.ttf";
constexpr const char* kGuiFontFile = VORN_FONT_FOLDER "/DejaVuSans.ttf";
constexpr int kSystemFontSize = 12;
constexpr int kGuiFontSize = 11;

// How long the loop sleeps in wait for an event; it redraws only when something happened.
constexpr int kWaitMs = 100;

// The shown window, for the calls from other threads.
std::mutex g_shownMutex;
// Null whenever no window is shown. Read or use it only with g_shownMutex held, as the window may
// be destroyed once the lock is free.
SDL_Window* g_shown = nullptr;
std::string g_shownTitle;

// Sets handle and title under one lock, so a reader never sees the title of one window with the
// handle of another.
void Publish(SDL_Window* window, const std::string& title) {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  g_shown = window;
  g_shownTitle = title;
}

struct Fonts {
  TTF_Font* system = nullptr;
  TTF_Font* gui = nullptr;
  bool started = false;

  // Tries both faces even if the first fails. A false return may leave one font open or the
  // library started; the destructor releases whatever was reached.
  bool Open() {
    if (TTF_Init() != 0) return false;
    started = true;
    system = TTF_OpenFont(kSystemFontFile, kSystemFontSize);
    gui = TTF_OpenFont(kGuiFontFile, kGuiFontSize);
    return system != nullptr && gui != nullptr;
  }
  ~Fonts() {
    if (system != nullptr) TTF_CloseFont(system);
    if (gui != nullptr) TTF_CloseFont(gui);
    // Comes after both fonts are closed, since a font must not outlive the library, and only if
    // TTF_Init succeeded.
    if (started) TTF_Quit();
  }
};

// A text made once into a texture.
struct DrawnText {
  SDL_Texture* texture = nullptr;
  SDL_Rect place{};
};

// Renders the text in black with its top-left corner at x, y, taking the size from the rendered
// surface. On empty text or a failure the texture stays null, which the drawing code skips, so one
// bad line does not stop the report. The caller owns the texture.
DrawnText MakeText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int x, int y) {
  DrawnText drawn;
  if (text.empty()) return drawn;  // a text of no width makes no surface
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255});
  if (surface == nullptr) return drawn;
  drawn.texture = SDL_CreateTextureFromSurface(renderer, surface);
  drawn.place = SDL_Rect{x, y, surface->w, surface->h};
  SDL_FreeSurface(surface);
  return drawn;
}

// Use it in the order Open, then Run, and Run only if Open returned true. It keeps a reference to
// the description, which must outlive it.
class ReportWindow {
 public:
  explicit ReportWindow(const ReportWindowDesc& desc) : desc_(desc) {
    button_ = SDL_Rect{desc.buttonX, desc.buttonY, desc.buttonWidth, desc.buttonHeight};
  }
  ~ReportWindow() {
    // Must come before the window is destroyed: it waits for a call from another thread that holds
    // the lock and makes later ones see no window.
    Publish(nullptr, "");
    for (DrawnText& t : texts_) SDL_DestroyTexture(t.texture);
    SDL_DestroyTexture(label_.texture);
    // Textures belong to the renderer and the renderer to the window, so they are released in that
    // order. The null checks cover an Open that stopped halfway.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Stops at the first step that fails and leaves the clean-up to the destructor. The window stays
  // hidden until its texts are ready and is published last, so other threads find only a complete
  // one.
  bool Open() {
    videoStarted_ = StartVideo();
    if (!videoStarted_ || !fonts_.Open()) return false;
    // The outer window (frame and caption included) is centred on the work area.
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
    const int frame = GetSystemMetric(kSmCxDlgFrame);
    const int caption = GetSystemMetric(kSmCyCaption);
    const int outerWidth = desc_.clientWidth + 2 * frame;
    const int outerHeight = desc_.clientHeight + 2 * frame + caption;
    // SDL places the client area, so frame and caption are added back after centring the outer
    // window. With a work area 1920 wide at 0, a client width of 400 and a frame of 3, the outer
    // width is 406 and x is 960 - 203 + 3 = 760.
    const int x = area.x + area.w / 2 - outerWidth / 2 + frame;
    const int y = area.y + area.h / 2 - outerHeight / 2 + frame + caption;
    window_ = SDL_CreateWindow(desc_.title.c_str(), x, y, desc_.clientWidth, desc_.clientHeight,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (window_ == nullptr) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return false;
    for (const ReportText& t : desc_.texts) {
      TTF_Font* font = t.font == kReportSystemFont ? fonts_.system : fonts_.gui;
      texts_.push_back(MakeText(renderer_, font, t.text, t.x, t.y));
    }
    // Made at 0, 0 first because its size is known only after rendering, then centred. A button at
    // x 100, 75 wide, with a label 31 wide puts the label at 100 + 22 = 122.
    label_ = MakeText(renderer_, fonts_.gui, desc_.buttonLabel, 0, 0);
    label_.place.x = button_.x + (button_.w - label_.place.w) / 2;
    label_.place.y = button_.y + (button_.h - label_.place.h) / 2;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    Publish(window_, desc_.title);
    return true;
  }

  // Until the button or the close box ends it.
  void Run() {
    // SDL_QUERY reads the cursor state without changing it; the state is put back when the loop
    // ends.
    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    const Uint32 id = SDL_GetWindowID(window_);
    Draw();
    bool open = true;
    while (open) {
      SDL_Event event;
      // Zero means the wait timed out and event was not filled in, so it must not be examined.
      if (SDL_WaitEventTimeout(&event, kWaitMs) == 0) continue;
      switch (event.type) {
        case SDL_QUIT:  // the program is asked to end (a termination signal): so is the report
          open = false;
          break;
        case SDL_WINDOWEVENT:
          // Events of other windows are taken from the queue and dropped here while the report is
          // up. This break leaves the switch, not the loop; only open ends that.
          if (event.window.windowID != id) break;
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
              event.window.event == SDL_WINDOWEVENT_SHOWN) {
            Draw();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT &&
              OnButton(event.button.x, event.button.y)) {
            pressed_ = held_ = true;
            Draw();
          }
          break;
        case SDL_MOUSEMOTION:
          // Redraws only when the pointer crosses the button's edge. Dragging off raises the
          // button but keeps held_, so dragging back sinks it again.
          if (event.motion.windowID == id && held_ &&
              pressed_ != OnButton(event.motion.x, event.motion.y)) {
            pressed_ = !pressed_;
            Draw();
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.windowID != id || event.button.button != SDL_BUTTON_LEFT) break;
          // A push button acts when released over itself.
          if (held_ && OnButton(event.button.x, event.button.y)) open = false;
          pressed_ = held_ = false;
          Draw();
          break;
        default:
          break;
      }
    }
    SDL_ShowCursor(cursorWas);
  }

 private:
  bool OnButton(int x, int y) const {
    // Right and bottom edges are excluded: a button at x 10, 75 wide, takes 10 to 84, the same
    // pixels DrawButton fills.
    return x >= button_.x && x < button_.x + button_.w && y >= button_.y && y < button_.y + button_.h;
  }

  void Line(int x0, int y0, int x1, int y1, Uint8 grey) {
    SDL_SetRenderDrawColor(renderer_, grey, grey, grey, 255);
    SDL_RenderDrawLine(renderer_, x0, y0, x1, y1);
  }

  // A classic raised push button, sunk while pressed.
  void DrawButton() {
    const SDL_Rect& b = button_;
    SDL_SetRenderDrawColor(renderer_, 212, 208, 200, 255);
    SDL_RenderFillRect(renderer_, &b);
    const int r = b.x + b.w - 1, bottom = b.y + b.h - 1;
    // Swapping the light and dark edges is what makes the button look sunk.
    const Uint8 light = pressed_ ? 64 : 255, dark = pressed_ ? 255 : 64;
    Line(b.x, b.y, r, b.y, light);
    Line(b.x, b.y, b.x, bottom, light);
    // Drawn after the light edges, so the dark colour wins at the two corners they share when
    // raised.
    Line(b.x, bottom, r, bottom, dark);
    Line(r, b.y, r, bottom, dark);
    if (label_.texture == nullptr) return;
    SDL_Rect at = label_.place;
    // Moves a copy one pixel right and down, so label_.place keeps the centred position for the
    // next raised drawing.
    if (pressed_) ++at.x, ++at.y;
    SDL_RenderCopy(renderer_, label_.texture, nullptr, &at);
  }

  // Repaints everything from the current state, so any event that changes or uncovers the window
  // can simply call it.
  void Draw() {
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    for (const DrawnText& t : texts_) {
      if (t.texture != nullptr) SDL_RenderCopy(renderer_, t.texture, nullptr, &t.place);
    }
    DrawButton();
    SDL_RenderPresent(renderer_);
  }

  const ReportWindowDesc& desc_;
  SDL_Rect button_;
  bool videoStarted_ = false;
  // As a member it is destroyed after the destructor's body, when textures and window are gone.
  // The textures hold their own pixels and do not need the fonts.
  Fonts fonts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<DrawnText> texts_;
  DrawnText label_;
  bool pressed_ = false;  // drawn sunk
  bool held_ = false;     // the press began on the button
};

}  // namespace

// A window that failed to open goes out of scope before the message box is shown, so no half-made
// window stays behind it.
void RunReportWindow(const ReportWindowDesc& desc) {
  if (!MessageBoxSinkInstalled()) {
    ReportWindow window(desc);
    if (window.Open()) {
      window.Run();
      return;
    }
  }
  ShowMessageBoxWithButton(desc.title, desc.plainText, desc.buttonLabel, kMessageWarning);
}

bool ReportWindowShown() {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  return g_shown != nullptr;
}

bool GetReportWindowPlacement(int* x, int* y, int* width, int* height, std::string* title) {
  // Held through the SDL calls as well, so the window cannot be destroyed between the null check
  // and its use.
  std::lock_guard<std::mutex> lock(g_shownMutex);
  if (g_shown == nullptr) return false;
  SDL_GetWindowPosition(g_shown, x, y);
  SDL_GetWindowSize(g_shown, width, height);
  if (title != nullptr) *title = g_shownTitle;
  return true;
}

bool PushReportWindowClose() {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  if (g_shown == nullptr) return false;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  // The loop ignores window events with another ID, so the event must carry this one.
  event.window.windowID = SDL_GetWindowID(g_shown);
  // SDL_PushEvent gives 1 when queued, 0 when a filter dropped it and a negative value on error.
  // True means queued, not yet closed.
  return SDL_PushEvent(&event) == 1;
}

bool PushReportWindowClick(int x, int y) {
  std::lock_guard<std::mutex> lock(g_shownMutex);
  if (g_shown == nullptr) return false;
  const Uint32 id = SDL_GetWindowID(g_shown);
  // Press first, then release at the same point, as the loop acts on a release only after a press
  // on the button. A point off the button leaves the window open.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = id;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    if (SDL_PushEvent(&event) != 1) return false;
  }
  return true;
}

}  // namespace platform
