#pragma once
// Writes .kfl packages: member data first, as it is added, then the folder table, the file
// table and the names block, then the header in front. Used by the kflpack command, by the
// tests and benchmarks that build packages, and by the fuzz corpus.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/KflFormat.h"

class KflWriter {
 public:
  // `rootName` is the top folder under Data the package mirrors ("system"), or "" for a
  // package of files that sit directly in Data. Stored in lower case.
  explicit KflWriter(const std::string& rootName) { folders_.push_back({Lower(rootName), {}, {}}); }
  ~KflWriter() {
    if (out_ != nullptr) std::fclose(out_);
  }
  KflWriter(const KflWriter&) = delete;
  KflWriter& operator=(const KflWriter&) = delete;

  // Creates or truncates the package file (a host path).
  bool Open(const std::string& path) {
    if (!Valid(folders_[0].name, true)) return Fail("bad root name \"" + folders_[0].name + "\"");
    out_ = std::fopen(path.c_str(), "wb");
    if (out_ == nullptr) return Fail("cannot create " + path);
    const unsigned char header[kfl::kHeaderSize] = {};
    return Put(header, sizeof(header));
  }

  // `path` is relative to the package's root folder, with "\" or "/" between its parts; it is
  // stored in lower case. Refused: a name that is already there, an empty part, a part that
  // begins with "." (lookups strip "\." from names, so it could never be found), and any
  // folder in a package whose root name is empty (only names without a folder reach those).
  bool AddFile(const std::string& path, const void* data, size_t size) {
    std::vector<std::string> parts;
    if (!Split(path, parts)) return false;
    const std::string name = parts.back();
    parts.pop_back();
    const int folder = FolderFor(parts, path);
    if (folder < 0) return false;
    for (int f : folders_[folder].files) {
      if (files_[f].name == name) return Fail("two members named " + path);
    }
    if (out_ == nullptr) return Fail("package not open");
    const uint64_t offset = static_cast<uint64_t>(std::ftell(out_));
    if (offset + size > UINT32_MAX) return Fail("package larger than 4 GB");
    if (size > 0 && !Put(data, size)) return false;
    folders_[folder].files.push_back(static_cast<int>(files_.size()));
    files_.push_back({name, static_cast<uint32_t>(offset), static_cast<uint32_t>(size)});
    return true;
  }
  bool AddFile(const std::string& path, const std::string& bytes) {
    return AddFile(path, bytes.data(), bytes.size());
  }
  // An empty folder; folders of added files are made as needed.
  bool AddFolder(const std::string& path) {
    std::vector<std::string> parts;
    return Split(path, parts) && FolderFor(parts, path) >= 0;
  }

  // Writes the tables and the header and closes the file.
  bool Finish() {
    if (out_ == nullptr) return Fail("package not open");
    std::vector<unsigned char> folderTable(folders_.size() * kfl::kFolderRecordSize);
    std::vector<unsigned char> fileTable(files_.size() * kfl::kFileRecordSize);
    std::string names;
    std::map<std::string, uint32_t> nameOffsets;
    auto nameOffset = [&](const std::string& name) {
      auto it = nameOffsets.find(name);
      if (it != nameOffsets.end()) return it->second;
      const uint32_t at = static_cast<uint32_t>(names.size());
      names += name;
      names += '\0';
      nameOffsets.emplace(name, at);
      return at;
    };
    for (size_t i = 0; i < folders_.size(); ++i) {
      const Folder& f = folders_[i];
      unsigned char* r = folderTable.data() + i * kfl::kFolderRecordSize;
      WriteU32(r, nameOffset(f.name));
      WriteU32(r + 4, static_cast<uint32_t>(-1));
      WriteU32(r + 8, ToIndex(f.children.empty() ? -1 : f.children[0]));
      WriteU32(r + 12, ToIndex(f.files.empty() ? -1 : f.files[0]));
    }
    // Sibling links go in once every record is written, as children come after their parent.
    for (const Folder& f : folders_) {
      for (size_t c = 0; c + 1 < f.children.size(); ++c) {
        WriteU32(folderTable.data() + f.children[c] * kfl::kFolderRecordSize + 4,
                      ToIndex(f.children[c + 1]));
      }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
      unsigned char* r = fileTable.data() + i * kfl::kFileRecordSize;
      WriteU32(r, nameOffset(files_[i].name));
      r[4] = 0;
      WriteU32(r + 5, static_cast<uint32_t>(-1));
      WriteU32(r + 9, files_[i].offset);
      WriteU32(r + 13, files_[i].size);
    }
    for (const Folder& f : folders_) {
      for (size_t k = 0; k + 1 < f.files.size(); ++k) {
        WriteU32(fileTable.data() + f.files[k] * kfl::kFileRecordSize + 5,
                      ToIndex(f.files[k + 1]));
      }
    }
    const uint64_t folderOffset = static_cast<uint64_t>(std::ftell(out_));
    const uint64_t fileOffset = folderOffset + folderTable.size();
    const uint64_t namesOffset = fileOffset + fileTable.size();
    if (namesOffset + names.size() > UINT32_MAX) return Fail("package larger than 4 GB");
    if (!Put(folderTable.data(), folderTable.size()) || !Put(fileTable.data(), fileTable.size()) ||
        !Put(names.data(), names.size())) {
      return false;
    }
    unsigned char header[kfl::kHeaderSize];
    header[0] = kfl::kMagicLetter;
    for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<unsigned char>(kfl::kMagic[i]);
    WriteU32(header + 5, static_cast<uint32_t>(folderOffset));
    WriteU32(header + 9, static_cast<uint32_t>(fileOffset));
    WriteU32(header + 13, static_cast<uint32_t>(namesOffset));
    WriteU32(header + 17, static_cast<uint32_t>(folders_.size()));
    WriteU32(header + 21, static_cast<uint32_t>(files_.size()));
    WriteU32(header + 25, static_cast<uint32_t>(names.size()));
    if (std::fseek(out_, 0, SEEK_SET) != 0 || !Put(header, sizeof(header))) return false;
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    return closed || Fail("cannot finish the package");
  }

  const std::string& Error() const { return error_; }

 private:
  struct Folder {
    std::string name;
    std::vector<int> children;
    std::vector<int> files;
  };
  struct File {
    std::string name;
    uint32_t offset;
    uint32_t size;
  };

  static std::string Lower(std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  }
  static bool Valid(const std::string& part, bool mayBeEmpty) {
    if (part.empty()) return mayBeEmpty;
    return part[0] != '.' && part.find_first_of("\\/") == std::string::npos;
  }
  static uint32_t ToIndex(int index) { return static_cast<uint32_t>(index); }

  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  bool Put(const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, out_) == size || Fail("write failed");
  }
  bool Split(const std::string& path, std::vector<std::string>& parts) {
    std::string cur;
    for (char c : Lower(path) + "/") {
      if (c != '/' && c != '\\') {
        cur += c;
        continue;
      }
      if (!Valid(cur, false)) return Fail("bad member name \"" + path + "\"");
      parts.push_back(cur);
      cur.clear();
    }
    return true;
  }
  // The folder for `parts` below the root, made when missing; -1 on a refusal.
  int FolderFor(const std::vector<std::string>& parts, const std::string& path) {
    if (!parts.empty() && folders_[0].name.empty()) {
      Fail("\"" + path + "\" is in a folder, but the package's root name is empty");
      return -1;
    }
    int folder = 0;
    for (const std::string& part : parts) {
      int found = -1;
      for (int c : folders_[folder].children) {
        if (folders_[c].name == part) found = c;
      }
      if (found < 0) {
        found = static_cast<int>(folders_.size());
        folders_.push_back({part, {}, {}});
        folders_[folder].children.push_back(found);
      }
      folder = found;
    }
    return folder;
  }

  std::vector<Folder> folders_;
  std::vector<File> files_;
  std::FILE* out_ = nullptr;
  std::string error_;
};
