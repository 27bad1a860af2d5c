/*
 * Parses the folder, file and name tables of a package into memory and finds members by path
 * without going back to the disk. Load opens the package and hands it to Read, which checks table
 * ranges, name offsets, links and data ranges; Find later follows those values with no checks of
 * its own. BuildIndex then hashes the records by parent folder and name, and while index_ is empty
 * the same lookups walk the linked lists instead. OpenMember turns a found record into a stream on
 * a duplicated handle.
 */
#include "core/Package.h"

#include <cstring>

#include "core/KflFormat.h"
#include "core/LittleEndian.h"
#include "platform/Paths.h"

namespace {

// Subtracting after the first test avoids offset + length, which could wrap. In a file of 100
// bytes, offset 90 accepts length 10 and refuses 11; offset 100 accepts only length 0.
bool RangeInside(uint64_t offset, uint64_t length, uint64_t fileSize) {
  return offset <= fileSize && length <= fileSize - offset;
}

// -1 ends a list. Other negative values are refused, so the walks need only test for >= 0.
bool IndexValid(int32_t index, int count) { return index == -1 || (index >= 0 && index < count); }

// `component` need not end at `length`. The terminator test rejects longer stored names: "data2"
// matches "data" over 4 characters, then fails on '2'. It must come second, since only equal
// characters show that stored[length] is still within the name.
bool ComponentEquals(const char* stored, const char* component, size_t length) {
  return std::strncmp(stored, component, length) == 0 && stored[length] == '\0';
}

// Reads `count` records of `recordSize` bytes at `offset` into one block.
bool ReadTable(Stream& file, uint32_t offset, uint64_t count, int recordSize, ByteBuffer& out) {
  const size_t bytes = static_cast<size_t>(count * static_cast<uint64_t>(recordSize));
  // Comparing the position reached with the one asked for keeps a seek that ended elsewhere from
  // filling the table with the wrong bytes.
  if (file.Seek(static_cast<int>(offset), kSeekSet) != static_cast<int>(offset)) return false;
  return out.ReadFrom(file, bytes);
}

}  // namespace

PackageMemberStream::PackageMemberStream(uint32_t dataOffset, uint32_t size)
    : dataOffset_(static_cast<int>(dataOffset)), size_(static_cast<int>(size)) {}

bool PackageMemberStream::Open(const DiskFile& package) {
  position_ = 0;
  return file_.Duplicate(package);
}

// Reads go to the member's own offset in the package file, so the file's own position is never
// needed and a seek costs no system call.
int PackageMemberStream::Read(void* buffer, int count) {
  // With size 100 and position 90, a request for 20 bytes reads at most 10; at the end the result
  // is 0.
  const int left = size_ - position_;
  if (buffer == nullptr || count <= 0 || left <= 0) return 0;
  const int n = file_.ReadAt(static_cast<long long>(dataOffset_) + position_, buffer,
                             count < left ? count : left);
  position_ += n;
  return n;
}

int PackageMemberStream::Seek(int offset, int origin) {
  // The sums are made in 64 bits so that a large offset cannot overflow before it is clamped. With
  // size 100, -30 from the end gives 70 and +5 from the end gives 100.
  long long pos = origin == kSeekCur   ? position_ + static_cast<long long>(offset)
                  : origin == kSeekEnd ? size_ + static_cast<long long>(offset)
                                       : offset;
  if (pos < 0) pos = 0;
  if (pos > size_) pos = size_;
  position_ = static_cast<int>(pos);
  return position_;
}

// Leaves path_ and file_ alone; Load resets those itself.
void Package::Clear() {
  folders_.Clear();
  files_.Clear();
  names_.Free();
  index_.Clear();
}

bool Package::Load(const char* path) {
  // The old handle goes first, so a Load that fails to open or read the new package cannot leave
  // members opening from the previous one.
  file_.Close();
  path_.clear();
  DiskFile file;
  if (!file.Open(path, kStreamRead)) return false;
  if (!Read(file)) return false;
  // Members duplicate this handle: opening the package again by name for every member costs a
  // path lookup and more than the rest of a small member's reading.
  if (!file_.Duplicate(file)) {
    Clear();
    return false;
  }
  path_ = platform::ToOsPath(path);
  return true;
}

bool Package::Read(Stream& file) {
  Clear();
  unsigned char header[kfl::kHeaderSize];
  if (file.Seek(0, kSeekSet) != 0) return false;
  if (file.Read(header, kfl::kHeaderSize) != kfl::kHeaderSize) return false;
  if (header[0] != kfl::kMagicLetter || std::memcmp(header + 1, kfl::kMagic, 4) != 0) return false;
  // Six words follow the five magic bytes without padding, hence the odd offsets.
  const uint32_t folderOffset = ReadU32(header + 5);
  const uint32_t fileOffset = ReadU32(header + 9);
  const uint32_t namesOffset = ReadU32(header + 13);
  const uint32_t folderCount = ReadU32(header + 17);
  const uint32_t fileCount = ReadU32(header + 21);
  const uint32_t namesSize = ReadU32(header + 25);

  // Every range is checked against the file before anything is allocated, so a header cannot
  // make the reader take more memory than the file holds. Indices are signed 32-bit, which
  // bounds the counts; the root folder must exist.
  const uint64_t fileSize = static_cast<uint64_t>(file.Size());
  if (folderCount == 0 || folderCount > INT32_MAX || fileCount > INT32_MAX) return false;
  // The counts are widened before multiplying: in 32 bits, 2^28 records of 16 bytes would come to
  // 0 and pass as an empty table.
  if (!RangeInside(folderOffset, uint64_t{folderCount} * kfl::kFolderRecordSize, fileSize) ||
      !RangeInside(fileOffset, uint64_t{fileCount} * kfl::kFileRecordSize, fileSize) ||
      !RangeInside(namesOffset, namesSize, fileSize)) {
    return false;
  }

  ByteBuffer folderBytes;
  ByteBuffer fileBytes;
  if (!ReadTable(file, folderOffset, folderCount, kfl::kFolderRecordSize, folderBytes) ||
      !ReadTable(file, fileOffset, fileCount, kfl::kFileRecordSize, fileBytes) ||
      !ReadTable(file, namesOffset, namesSize, 1, names_)) {
    Clear();
    return false;
  }

  const unsigned char* names = names_.Data();
  // A name must have its terminator inside the table, so that strlen and strcmp on NameAt stop
  // there. An empty name table makes every offset invalid.
  auto nameValid = [&](uint32_t offset) {
    return offset < namesSize && std::memchr(names + offset, '\0', namesSize - offset) != nullptr;
  };
  const int folders = static_cast<int>(folderCount);
  const int files = static_cast<int>(fileCount);
  if (!folders_.Resize(folders, false) || !files_.Resize(files, false)) {
    Clear();
    return false;
  }
  for (int i = 0; i < folders; ++i) {
    const unsigned char* r = folderBytes.Data() + static_cast<size_t>(i) * kfl::kFolderRecordSize;
    PackageFolder& f = folders_[i];
    f.nameOffset = ReadU32(r);
    f.nextSibling = ReadI32(r + 4);
    f.firstChild = ReadI32(r + 8);
    f.firstFile = ReadI32(r + 12);
    // Links are tested for range only, as they may point to records not yet read. Loops and shared
    // records are left to BuildIndex and the step limits of the walks.
    if (!nameValid(f.nameOffset) || !IndexValid(f.nextSibling, folders) ||
        !IndexValid(f.firstChild, folders) || !IndexValid(f.firstFile, files)) {
      Clear();
      return false;
    }
  }
  for (int i = 0; i < files; ++i) {
    const unsigned char* r = fileBytes.Data() + static_cast<size_t>(i) * kfl::kFileRecordSize;
    PackageFile& f = files_[i];
    f.nameOffset = ReadU32(r);
    // Byte 4 of the record is skipped, so the later fields start at 5, 9 and 13.
    f.next = ReadI32(r + 5);
    f.dataOffset = ReadU32(r + 9);
    f.size = ReadU32(r + 13);
    if (!nameValid(f.nameOffset) || !IndexValid(f.next, files) ||
        !RangeInside(f.dataOffset, f.size, fileSize)) {
      Clear();
      return false;
    }
  }
  // Having no index does not fail the read; lookups then walk the lists.
  BuildIndex();
  return true;
}

namespace {

// The folder and the kind go into the starting value, so equal names in different folders, or a
// file and a folder of one name, usually start at different slots. The final shift folds high bits
// into the low ones, which are all that the callers' mask keeps.
uint32_t HashOf(int folder, const char* name, size_t length, bool isFile) {
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(folder) * 0x9E3779B1u ^ (isFile ? 0x5bd1e995u : 0);
  for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
  return h ^ (h >> 15);
}

}  // namespace

// Probes slot after slot, wrapping from the last to the first. The table is at most half full, so
// a free slot ends the search.
bool Package::AddToIndex(int folder, uint32_t nameOffset, int target, bool isFile) {
  const char* name = NameAt(nameOffset);
  const size_t length = std::strlen(name);
  const uint32_t mask = static_cast<uint32_t>(index_.Count() - 1);
  for (uint32_t at = HashOf(folder, name, length, isFile) & mask;; at = (at + 1) & mask) {
    IndexSlot& slot = index_[static_cast<int>(at)];
    if (slot.folder < 0) {
      slot = {folder, target, nameOffset, isFile ? 1u : 0u};
      return true;
    }
    // A later record of the same name is one the walk would never reach.
    if (slot.folder == folder && slot.isFile == (isFile ? 1u : 0u) &&
        std::strcmp(NameAt(slot.nameOffset), name) == 0) {
      return true;
    }
  }
}

void Package::BuildIndex() {
  index_.Clear();
  const int records = folders_.Count() + files_.Count();
  // A power of two lets a mask replace the remainder. 13 records need 26 slots and get 32.
  int capacity = 16;
  while (capacity < 2 * records && capacity < (1 << 30)) capacity *= 2;
  if (capacity < 2 * records || !index_.Resize(capacity, false)) return;
  for (int i = 0; i < capacity; ++i) index_[i].folder = -1;
  // A sound package puts each record on exactly one list; a record met twice means shared or
  // looping lists, whose walks the index cannot stand in for.
  Array<unsigned char> seen;
  // Folders take the first entries and files follow: with 3 folders, file 2 is seen[5].
  if (!seen.Resize(records, false)) {
    index_.Clear();
    return;
  }
  for (int i = 0; i < records; ++i) seen[i] = 0;
  seen[0] = 1;  // the root is no folder's child
  const int folderCount = folders_.Count();
  for (int f = 0; f < folderCount; ++f) {
    for (int child = folders_[f].firstChild; child >= 0; child = folders_[child].nextSibling) {
      // Testing `seen` before adding also ends the loop on a circular list, since each step must
      // mark a new record.
      if (seen[child] || !AddToIndex(f, folders_[child].nameOffset, child, false)) {
        index_.Clear();
        return;
      }
      seen[child] = 1;
    }
    for (int file = folders_[f].firstFile; file >= 0; file = files_[file].next) {
      if (seen[folderCount + file] || !AddToIndex(f, files_[file].nameOffset, file, true)) {
        index_.Clear();
        return;
      }
      seen[folderCount + file] = 1;
    }
  }
}

// Needs a non-empty index and must probe just as AddToIndex does. Slots are not emptied one by
// one, so a free slot proves the name absent.
int Package::LookUp(int folder, const char* name, size_t length, bool isFile) const {
  const uint32_t mask = static_cast<uint32_t>(index_.Count() - 1);
  for (uint32_t at = HashOf(folder, name, length, isFile) & mask;; at = (at + 1) & mask) {
    const IndexSlot& slot = index_[static_cast<int>(at)];
    if (slot.folder < 0) return -1;
    if (slot.folder == folder && slot.isFile == (isFile ? 1u : 0u) &&
        ComponentEquals(NameAt(slot.nameOffset), name, length)) {
      return slot.target;
    }
  }
}

// Sibling and file links may form cycles in a damaged package; no walk takes more steps than
// its table has records.
int Package::FindChildFolder(int folder, const char* name, size_t length) const {
  if (!index_.Empty()) return LookUp(folder, name, length, false);
  int child = folders_[folder].firstChild;
  for (int steps = 0; child >= 0 && steps < folders_.Count(); ++steps) {
    if (ComponentEquals(NameAt(folders_[child].nameOffset), name, length)) return child;
    child = folders_[child].nextSibling;
  }
  return -1;
}

// With a root named "data", "data\tex\a.tga" first matches the root, then steps into "tex" and
// looks for the file "a.tga" there. Repeated backslashes count as one. The result points into
// files_ and is valid only until the tables are next cleared or reloaded.
const PackageFile* Package::Find(const char* name) const {
  if (name == nullptr || folders_.Empty()) return nullptr;
  while (*name == '\\') ++name;
  const char* rest = name;
  if (const char* slash = std::strchr(name, '\\')) {
    if (!ComponentEquals(RootName(), name, static_cast<size_t>(slash - name))) return nullptr;
    rest = slash + 1;
  } else if (RootName()[0] != '\0') {
    return nullptr;
  }
  int folder = 0;
  for (;;) {
    while (*rest == '\\') ++rest;
    const char* slash = std::strchr(rest, '\\');
    if (slash == nullptr) break;
    folder = FindChildFolder(folder, rest, static_cast<size_t>(slash - rest));
    if (folder < 0) return nullptr;
    rest = slash + 1;
  }
  const int index = FindFileIn(folder, rest);
  return index >= 0 ? &files_[index] : nullptr;
}

int Package::FindFileIn(int folder, const char* name) const {
  if (!index_.Empty()) return LookUp(folder, name, std::strlen(name), true);
  int index = folders_[folder].firstFile;
  for (int steps = 0; index >= 0 && steps < files_.Count(); ++steps) {
    if (std::strcmp(NameAt(files_[index].nameOffset), name) == 0) return index;
    index = files_[index].next;
  }
  return -1;
}

// The caller owns the stream. The handle is tested because Read alone fills the tables without
// opening file_. Offset and size are copied into the stream, so it does not depend on the tables
// afterwards.
PackageMemberStream* Package::OpenMember(const char* name) const {
  const PackageFile* file = Find(name);
  if (file == nullptr || !file_.IsOpen()) return nullptr;
  PackageMemberStream* stream = new PackageMemberStream(file->dataOffset, file->size);
  if (!stream->Open(file_)) {
    delete stream;
    return nullptr;
  }
  return stream;
}
