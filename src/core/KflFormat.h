#pragma once
// The .kfl package layout, shared by the reader (Package) and the package writer.
//
// Header (29 bytes): "K", "FL10", then u32 offsets of the folder table, the file table and the
// names block, and u32 folder count, file count and names block size. All little-endian; offsets
// count from the start of the file.
// Folder record (16 bytes): u32 name offset, i32 next sibling, i32 first child, i32 first file.
// File record (17 bytes, packed): u32 name offset, one unused byte, i32 next file in the folder,
// u32 data offset, u32 data size.
// Indices are -1 for none. Names are lower case, NUL-terminated, without separators; folder 0 is
// the package's root folder, named after the top folder under Data it mirrors (or empty).

#include <cstdint>

namespace kfl {

constexpr int kHeaderSize = 29;
constexpr int kFolderRecordSize = 16;
constexpr int kFileRecordSize = 17;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'F', 'L', '1', '0'};

inline uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline int32_t ReadI32(const unsigned char* p) { return static_cast<int32_t>(ReadU32(p)); }

inline void WriteU32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace kfl
