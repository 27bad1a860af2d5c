#include "core/KorvelException.h"

#include <cstdio>
#include <cstring>

#include "platform/MessageBox.h"

KorvelException* KorvelException::Create(const char* method, const char* message,
                                         const char* sourceFile, int line) {
  KorvelException* e = new KorvelException;
  e->Set(method, message, sourceFile, line);
  return e;
}

void KorvelException::Set(const char* method, const char* message, const char* sourceFile,
                          int line) {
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

void KorvelException::ReportText(char* out, int capacity) const {
  if (out == nullptr || capacity <= 0) return;
  std::snprintf(out, static_cast<size_t>(capacity), "Method:   %s\nLocate:   %s\n\nMessage: %s",
                method_, location_, message_);
}

void KorvelException::Show() {
  char text[1024];
  ReportText(text, sizeof text);
  platform::ShowMessageBoxWithButton("Software Exception", text, "Finish",
                                     platform::kMessageWarning);
}

void ReportAndRelease(IException* exception) {
  if (exception == nullptr) return;
  exception->Show();
  if (RefObject* shared = dynamic_cast<RefObject*>(exception)) {
    shared->Release();
  } else {
    delete exception;
  }
}
