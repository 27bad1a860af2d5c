#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it at the end
// of the test.

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's host path, ending without a slash.
  const std::string& Path() const { return path_; }
  // Host path of `relative` inside the folder.
  std::string File(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes `bytes` to `relative`, creating its folders.
  void Write(const std::string& relative, const std::string& bytes) const;
  // The contents of `relative`, or "" when it cannot be read.
  std::string Read(const std::string& relative) const;

 private:
  std::string path_;
};
