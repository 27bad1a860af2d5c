#pragma once
// Switches the process to a locale that writes decimals with a comma (German), for tests that
// numbers in files still read and write with a point. The locale is made with localedef in a
// temporary folder when the system has none installed.

// While alive, the process runs in the comma locale; the "C" locale comes back at the end.
class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // False when no such locale could be had; the test should then skip.
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};
