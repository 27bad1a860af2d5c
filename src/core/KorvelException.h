#pragma once
// The engine's exception for failures it cannot continue from. It is thrown as a pointer to
// IException and caught only by the application shell around start-up and the message loop,
// which shows the report and shuts down in order:
//
//   try { ... } catch (IException* e) { ReportAndRelease(e); }

#include "core/RefObject.h"

class IException {
 public:
  virtual ~IException() = default;
  virtual void Set(const char* method, const char* message, const char* sourceFile, int line) = 0;
  // Shows the report and returns when the user has closed it.
  virtual void Show() = 0;
};

class KorvelException : public RefObject, public IException {
 public:
  // The texts are not copied: pass constant texts that outlive the exception.
  static KorvelException* Create(const char* method, const char* message, const char* sourceFile,
                                 int line);

  void Set(const char* method, const char* message, const char* sourceFile, int line) override;
  // The report window "Exception": "Software Exception" over the method, location and message
  // lines, and a "Finish" button. The report goes to stderr as well.
  void Show() override;

  const char* method() const { return method_; }
  const char* message() const { return message_; }
  // "(line) folder\file": the last two components of the source path.
  const char* location() const { return location_; }
  // The body of the report, one line per field.
  void ReportText(char* out, int capacity) const;

 private:
  KorvelException() = default;
  const char* method_ = "";
  const char* message_ = "";
  char location_[256] = {};
};

// What the catcher does: shows the report, then releases the exception.
void ReportAndRelease(IException* exception);
