#pragma once
// A temporary folder for the files a fuzz target hands to readers that take paths. A crash
// ends the process without running exit handlers, so the folder is removed by a small watcher
// process instead: it waits on a pipe that only this process writes to, whose end reads as
// end-of-file however this process ends (crash, timeout, kill), and then removes the folder.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The folder (made on the first call, "/tmp/fuzz-<name>-XXXXXX"), without a trailing slash.
inline const std::string& FuzzTempFolder(const char* name) {
  static const std::string folder = [name] {
    std::string path = std::string("/tmp/fuzz-") + name + "-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) std::abort();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    const pid_t watcher = fork();
    if (watcher < 0) std::abort();
    if (watcher == 0) {
      // The pipe becomes the watcher's input; the write end closes when the shell starts.
      // Interrupts sent to the whole process group must not stop it before it has cleaned up,
      // and it lets go of the target's output at once, so that nobody waits on it for that.
      dup2(ends[0], 0);
      execl("/bin/sh", "sh", "-c",
            "trap '' INT TERM HUP; exec >/dev/null 2>&1; cat; rm -rf -- \"$0\"", path.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[0]);  // the write end stays open for as long as this process lives
    return path;
  }();
  return folder;
}

// Writes the whole file, or stops the run: a target that cannot write its input tests nothing.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) std::abort();
}
