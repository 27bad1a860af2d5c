#pragma once
// A test fixture with a fresh, empty program folder of its own, for tests of anything that
// looks beside the program: VORN.ini, Data, saves and screenshots.

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "platform/Paths.h"

// Runs the test with a fresh, empty program folder: VORN.ini and Data are looked for there.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = platform::ProgramFolder();
    platform::SetProgramFolder(dir_.Path() + "/");
    platform::InvalidatePathCache();
  }
  void TearDown() override {
    platform::SetProgramFolder(savedFolder_);
    platform::InvalidatePathCache();
  }

  void WriteIni(const std::string& text) {
    dir_.Write("VORN.ini", text);
    platform::InvalidatePathCache();
  }
  bool IniWritten() const { return !dir_.Read("VORN.ini").empty(); }

  TempDir dir_;

 private:
  std::string savedFolder_;
};
