/*
 * Gives byte access to one regular file through a POSIX descriptor, with fd_ below 0 meaning that
 * none is open. Open maps the name to a host path and hands over to OpenHostPath; both close the
 * previous file first, even if the new one then fails to open. Read, Write, Tell and Seek work
 * with the descriptor's position, while ReadAt leaves it alone. Sizes and positions are reported
 * as int and stop at INT_MAX.
 */
#include "core/DiskFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Paths.h"

namespace {

int ClampToInt(off_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

}  // namespace

bool DiskFile::Open(const char* name, int mode) {
  Close();
  if (name == nullptr) return false;
  return OpenHostPath(platform::ToOsPath(name).c_str(), mode);
}

bool DiskFile::OpenHostPath(const char* path, int mode) {
  Close();
  if (path == nullptr) return false;
  int flags;
  switch (mode) {
    case kStreamRead:
      flags = O_RDONLY;
      break;
    case kStreamWrite:
      flags = O_WRONLY | O_CREAT;
      break;
    case kStreamCreate:
      flags = O_WRONLY | O_CREAT | O_TRUNC;
      break;
    default:
      return false;
  }
  const bool mayCreate = (flags & O_CREAT) != 0;
  // Has to be tested before the open, because O_CREAT would make a new file look like an old one.
  const bool existed = mayCreate && access(path, F_OK) == 0;
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  // POSIX lets a folder be opened for reading, so the type is checked on the open descriptor.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The path mapping caches folder listings; a new name must show up in the next lookup.
  if (mayCreate && !existed) platform::InvalidatePathCache();
  fd_ = fd;
  return true;
}

bool DiskFile::Duplicate(const DiskFile& other) {
  Close();
  if (other.fd_ < 0) return false;
  // Both descriptors share one file position: reading 100 bytes through either moves the other on
  // by 100. ReadAt takes its own offset and is not affected.
  fd_ = fcntl(other.fd_, F_DUPFD_CLOEXEC, 0);
  return fd_ >= 0;
}

void DiskFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

// The system may hand over fewer bytes than asked for reasons other than the end of the file
// (signals, very large counts); keep going until the end or an error, as callers count on a
// short result meaning exactly that.
int DiskFile::Read(void* buffer, int count) {
  if (fd_ < 0 || buffer == nullptr || count <= 0) return 0;
  char* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int DiskFile::ReadAt(long long offset, void* buffer, int count) {
  if (fd_ < 0 || buffer == nullptr || count <= 0 || offset < 0) return 0;
  char* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    // The sum is made in long long, so data beyond INT_MAX can be reached. Adding `done` continues
    // after a partial read, as pread does not advance the position.
    ssize_t n = ::pread(fd_, out + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

// Continues after partial writes: 100 bytes taken as 60 and 40 return 100. If an error follows the
// first 60, the result is 60, so callers compare it with `count`.
int DiskFile::Write(const void* buffer, int count) {
  if (fd_ < 0 || buffer == nullptr || count <= 0) return 0;
  const char* in = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int DiskFile::Tell() {
  if (fd_ < 0) return 0;
  off_t pos = lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? 0 : ClampToInt(pos);
}

int DiskFile::Size() {
  if (fd_ < 0) return 0;
  struct stat st;
  if (fstat(fd_, &st) != 0) return 0;
  // A file of 3000000000 bytes is reported as 2147483647.
  return ClampToInt(st.st_size);
}

int DiskFile::Seek(int offset, int origin) {
  if (fd_ < 0) return 0;
  // An origin other than kSeekCur or kSeekEnd counts from the start.
  int whence = origin == kSeekCur ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
  off_t pos = lseek(fd_, offset, whence);
  // A failed seek gives -1, whereas a closed file gives 0 above.
  return pos < 0 ? -1 : ClampToInt(pos);
}
