#pragma once
// One mounted .kfl package: its tables, kept in memory, and the path to reopen it for members.

#include <cstdint>
#include <string>

#include "core/Array.h"
#include "core/ByteBuffer.h"
#include "core/DiskFile.h"
#include "core/Stream.h"

struct PackageFolder {
  uint32_t nameOffset;
  int32_t nextSibling;
  int32_t firstChild;
  int32_t firstFile;
};

struct PackageFile {
  uint32_t nameOffset;
  int32_t next;
  uint32_t dataOffset;
  uint32_t size;
};

// One member of a package, read through a file handle of its own so that members opened on
// different threads share nothing. Reads and seeks never leave the member's bytes.
class PackageMemberStream : public InputStream {
 public:
  PackageMemberStream(uint32_t dataOffset, uint32_t size);
  // Takes a handle of its own on the package file its package holds open: no path lookup, and
  // the member stays readable should the package be unmounted first.
  bool Open(const DiskFile& package);
  int Read(void* buffer, int count) override;
  int Tell() override { return position_; }
  int Size() override { return size_; }
  // Origin 1 adds to the position, 2 to the size, anything else sets; clamped to 0 ... size.
  int Seek(int offset, int origin) override;

 private:
  DiskFile file_;
  int dataOffset_;
  int size_;
  int position_ = 0;
};

class Package : public EngineObject {
 public:
  // Reads the tables of the package at `path`; false when it cannot be opened, has the wrong
  // magic, or any table, name, index or data range lies outside the file.
  bool Load(const char* path);
  // The same checks on a package read from any stream; members cannot be opened afterwards
  // unless Load supplied the path.
  bool Read(Stream& file);

  // `name` is lower case with backslashes; its first component must be the root folder's name,
  // or, without a backslash, the root folder's name must be empty.
  const PackageFile* Find(const char* name) const;
  // Null when the member is not there or the package file cannot be opened again.
  PackageMemberStream* OpenMember(const char* name) const;

  const char* RootName() const { return folders_.Empty() ? "" : NameAt(folders_[0].nameOffset); }
  const std::string& Path() const { return path_; }
  int FolderCount() const { return folders_.Count(); }
  int FileCount() const { return files_.Count(); }

  // The file system's list of mounted packages, newest first.
  Package* next = nullptr;

 private:
  const char* NameAt(uint32_t offset) const {
    return reinterpret_cast<const char*>(names_.Data()) + offset;
  }
  int FindChildFolder(int folder, const char* name, size_t length) const;
  int FindFileIn(int folder, const char* name) const;
  void Clear();

  // The first child folder or file of each name in each folder, as the list walks find them,
  // hashed by folder and name so that a lookup costs no walk over a long folder. Empty when
  // a damaged package has a record on two lists or a list that loops: lookups walk then.
  struct IndexSlot {
    int32_t folder;  // -1: a free slot
    int32_t target;  // the child folder's or the file's index
    uint32_t nameOffset;
    uint32_t isFile;
  };
  void BuildIndex();
  bool AddToIndex(int folder, uint32_t nameOffset, int target, bool isFile);
  int LookUp(int folder, const char* name, size_t length, bool isFile) const;
  Array<IndexSlot> index_;

  Array<PackageFolder> folders_;
  Array<PackageFile> files_;
  ByteBuffer names_;
  std::string path_;
  // Open from Load on; members take handles of their own on it.
  DiskFile file_;
};
