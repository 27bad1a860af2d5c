/*
 * Carries an error's method, message and source location and shows them in a report window and on
 * stderr. Create makes the object on the heap and Set fills it. ReportAndRelease then shows it and
 * gives up the caller's hold on it, so the caller must not touch the exception afterwards.
 */
#include "core/KorvelException.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ReportWindow.h"

KorvelException* KorvelException::Create(const char* method, const char* message,
                                         const char* sourceFile, int line) {
  KorvelException* e = new KorvelException;
  e->Set(method, message, sourceFile, line);
  return e;
}

void KorvelException::Set(const char* method, const char* message, const char* sourceFile,
                          int line) {
  // Only the pointers are kept, here and for the message, so both texts must outlive the
  // exception; string literals do. The location is formatted into the object's own buffer instead.
  method_ = method != nullptr ? method : "";
  message_ = message != nullptr ? message : "";
  const char* path = sourceFile != nullptr ? sourceFile : "";
  // The part after the second-last separator; with one separator the part after it, with
  // none the whole name.
  const char* last = nullptr;
  const char* secondLast = nullptr;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') {
      secondLast = last;
      last = p;
    }
  }
  const char* shown = secondLast != nullptr ? secondLast + 1 : last != nullptr ? last + 1 : path;
  std::snprintf(location_, sizeof location_, "(%d) %s", line, shown);
}

// Text that does not fit is cut, and the result is NUL-terminated in either case.
void KorvelException::ReportText(char* out, int capacity) const {
  if (out == nullptr || capacity <= 0) return;
  std::snprintf(out, static_cast<size_t>(capacity), "Method:   %s\nLocate:   %s\n\nMessage: %s",
                method_, location_, message_);
}

void KorvelException::Show() {
  using platform::kReportGuiFont;
  platform::ReportWindowDesc report;
  report.title = "Exception";
  report.clientWidth = 384;
  report.clientHeight = 94;
  report.texts = {{12, 8, platform::kReportSystemFont, "Software Exception"},
                  {12, 30, kReportGuiFont, "Method:"},
                  {72, 30, kReportGuiFont, method_},
                  {12, 44, kReportGuiFont, "Locate:"},
                  {72, 44, kReportGuiFont, location_},
                  {12, 68, kReportGuiFont, "Message:"},
                  {72, 68, kReportGuiFont, message_}};
  report.buttonLabel = "Finish";
  report.buttonX = 292;
  report.buttonY = 10;
  report.buttonWidth = 82;
  report.buttonHeight = 25;
  // Limits only the plain text; the window's own entries above use the full strings.
  char text[1024];
  ReportText(text, sizeof text);
  report.plainText = std::string("Software Exception\n") + text;
  // A terminal shows why the program stopped even where no window can.
  std::fprintf(stderr, "%s\n", report.plainText.c_str());
  platform::RunReportWindow(report);
}

void ReportAndRelease(IException* exception) {
  if (exception == nullptr) return;
  exception->Show();
  // A reference-counted exception may have other holders, so it loses one reference instead of
  // being deleted outright. The cast finds out at run time, since IException is not the type that
  // offers Release here.
  if (RefObject* shared = dynamic_cast<RefObject*>(exception)) {
    shared->Release();
  } else {
    delete exception;
  }
}
