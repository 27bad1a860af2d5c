#pragma once
// A small top-most window that reports a failure the program cannot go on from: texts at fixed
// places on white and one push button. It runs a message loop of its own until the button or
// its close box ends it. Main thread only.

#include <string>
#include <vector>

namespace platform {

// The system font is the heavier face of the window's heading; the GUI font the lighter one of
// its lines and its button.
enum ReportFont { kReportSystemFont, kReportGuiFont };

struct ReportText {
  int x = 0;  // top-left corner of the text in the client area
  int y = 0;
  ReportFont font = kReportGuiFont;
  std::string text;
};

struct ReportWindowDesc {
  std::string title;
  int clientWidth = 0;
  int clientHeight = 0;
  std::vector<ReportText> texts;
  std::string buttonLabel;
  int buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;
  // The report as lines of text: what a message-box sink, or a plain message box where no
  // window can be made, shows in place of the window.
  std::string plainText;
};

// Shows the window, centred on the desktop's work area, and returns once it was closed. With a
// message-box sink installed (tests), or where the window cannot be made (no display, no
// font), the report becomes a warning box with the one button instead.
void RunReportWindow(const ReportWindowDesc& desc);

// What the desktop and the user do to the window while RunReportWindow shows it, from any
// thread (tests drive the window this way). False when no report window is shown.
bool ReportWindowShown();
// The window's client position, size and title.
bool GetReportWindowPlacement(int* x, int* y, int* width, int* height, std::string* title);
// A request to close it, as from its close box.
bool PushReportWindowClose();
// A press and release of the left button at a point of its client area.
bool PushReportWindowClick(int x, int y);

}  // namespace platform
