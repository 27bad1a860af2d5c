#pragma once
// Switches the process to a locale that writes decimals with a comma (German), for tests that
// numbers in files still read and write with a point. scripts/deps.sh builds that locale once
// for the machine; a test that cannot have it fails, so that a missing locale never passes as
// a skipped case.

// While alive, the process runs in the comma locale; the "C" locale comes back at the end.
class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // False when the system has no such locale; the test should then fail with kMissing.
  bool Active() const { return active_; }
  static constexpr const char* kMissing =
      "the de_DE.UTF-8 locale is not built on this machine: run scripts/deps.sh";

 private:
  bool active_ = false;
};
