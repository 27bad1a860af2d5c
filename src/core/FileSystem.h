#pragma once
// The program's virtual file system: the Data folder overlaid by mounted .kfl packages. A name
// is looked up in the packages, the most recently mounted first, then as a loose file under
// the root folder.

#include <string>

#include "core/DiskFile.h"
#include "core/Package.h"
#include "core/Stream.h"

class FileSystem : public EngineObject {
 public:
  // `root` is the engine path of the root folder, ending with a backslash.
  explicit FileSystem(const char* root);
  virtual ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // Null when the name is found nowhere; release the stream with Close.
  virtual InputStream* Open(const char* name);
  // Deletes the stream; null is allowed.
  virtual void Close(InputStream* stream);
  // Copies the root path (truncated to `capacity` - 1 characters) and returns its full length
  // including the terminating NUL; with no buffer only the length is returned.
  virtual int GetRoot(char* out, int capacity);
  // An absolute path ("C:\..." or a host path from "/") is used as it is, any other is taken
  // under the root. False, and nothing mounted, when the package cannot be read or is damaged.
  virtual bool Mount(const char* path);

  const std::string& Root() const { return root_; }
  // The newest mounted package; older ones follow through Package::next.
  const Package* Packages() const { return packages_; }

 private:
  std::string root_;
  Package* packages_ = nullptr;
};

// A loose file under the root folder.
class DiskInputStream : public InputStream {
 public:
  // `path` is the file's host path, already checked to lie under the root.
  bool Open(const char* path) { return file_.OpenHostPath(path, kStreamRead); }
  int Read(void* buffer, int count) override { return file_.Read(buffer, count); }
  int Tell() override { return file_.Tell(); }
  int Size() override { return file_.Size(); }
  // Clamped to 0..size as a package member's stream is, whichever way the file was found.
  int Seek(int offset, int origin) override;

 private:
  DiskFile file_;
};

// The one file system of the program, published by the shell from start-up to shut-down.
extern FileSystem* g_FileSystem;

// A file system on `folder` under the program folder (or `folder` itself when absolute), with
// nothing mounted. The caller publishes it in g_FileSystem.
FileSystem* CreateFileSystem(const char* folder);

// Mounts prefix + "01" + suffix, then "02", "03" ... until one fails (update packages:
// "System\update_" and ".kfl"). Returns how many were mounted.
int MountNumberedPackages(FileSystem& fileSystem, const std::string& prefix,
                          const std::string& suffix);

// A path containing ":\" (or a host path from "/") stays as it is; any other is put under the
// program's folder.
std::string ResolveProgramPath(const char* path);

// The form in which packages are searched: lower case, no leading ".\", no doubled
// backslashes, "\." removed and every "\.." taking the component before it along.
std::string NormalizeName(const char* name);
