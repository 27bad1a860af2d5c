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

#include "core/LittleEndian.h"

namespace kfl {

constexpr int kHeaderSize = 29;
constexpr int kFolderRecordSize = 16;
constexpr int kFileRecordSize = 17;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'F', 'L', '1', '0'};

}  // namespace kfl
