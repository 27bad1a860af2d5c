/*
 * Replaces a file in a fixed order: create a temporary, write it, sync it, close it, rename it
 * over the target, then sync the folder. Each step goes through a FileReplaceCalls object, whose
 * default methods wrap the POSIX calls. The temporary must be synced before the rename, or the new
 * name could point at data that never reached the disk.
 */
#include "core/FileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/Paths.h"

int FileReplaceCalls::Create(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

long FileReplaceCalls::Write(int fd, const void* data, size_t size) {
  ssize_t n;
  do {
    n = ::write(fd, data, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool FileReplaceCalls::Sync(int fd) { return ::fsync(fd) == 0; }

// A failing close can report a write error of its own (on network file systems, for one).
bool FileReplaceCalls::Close(int fd) { return ::close(fd) == 0; }

bool FileReplaceCalls::Rename(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

bool FileReplaceCalls::SyncFolder(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void FileReplaceCalls::Remove(const char* path) { ::unlink(path); }

FileReplaceCalls& SystemFileCalls() {
  static FileReplaceCalls calls;
  return calls;
}

namespace {

// Loops because one Write may take only part of the data: of 10 bytes with 4 taken, the next call
// gets the remaining 6 from offset 4. A result of 0 counts as failure, since retrying it could
// loop forever.
bool WriteAll(FileReplaceCalls& calls, int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const long n = calls.Write(fd, bytes + done, size - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// "a/b.sav" gives "a", "/b.sav" gives "/", and a bare "b.sav" gives ".", the current folder.
std::string FolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace

bool ReplaceFileWhole(const std::string& hostPath, const void* data, size_t size,
                      FileReplaceCalls& calls) {
  const std::string temporary = hostPath + ".tmp";
  const int fd = calls.Create(temporary.c_str());
  if (fd < 0) return false;
  const bool written = WriteAll(calls, fd, data, size) && calls.Sync(fd);
  // Closed even after a failed write, so that the descriptor is not leaked.
  const bool closed = calls.Close(fd);
  // A new name in the folder: the path mapping's listings must see it.
  platform::InvalidatePathCache();
  if (!written || !closed || !calls.Rename(temporary.c_str(), hostPath.c_str())) {
    calls.Remove(temporary.c_str());
    platform::InvalidatePathCache();
    return false;
  }
  platform::InvalidatePathCache();
  return calls.SyncFolder(FolderOf(hostPath).c_str());
}
