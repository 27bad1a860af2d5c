#pragma once
// Layout of the .ksa skeleton file, shared by its reader (Skeleton::LoadFromStream) and its
// writer (ksapack). Little-endian throughout.
//
//   header      "K" version ("SA10", "SA11", "SA12") skin record count (u32) bone count (u32)
//               length in seconds (f32)
//   per record  u16 name length, the name's bytes, bone index (s16), entry count N (u16),
//               skinned flag (u8), three u32 the engine does not use; when skinned, N entries
//               of {weight count W (u16), offset matrix (16 f32), W x {vertex u16, weight f32}}
//   per bone    u16 name length, the name's bytes, then the 72-byte block: SA10 the one mesh
//               index, later versions the mesh-list count M (u16); parent (u16, 0xFFFF none);
//               bind matrix (16 f32); key count K (u32). SA11 and SA12: M u16 mesh indices.
//               Then K keys: time, position (3), rotation quaternion x y z w (4), all f32; SA12
//               adds scale (3 f32) and a visible byte.

#include <cstdint>

namespace ksa {

constexpr char kMagicLetter = 'K';
constexpr char kVersion10[4] = {'S', 'A', '1', '0'};
constexpr char kVersion11[4] = {'S', 'A', '1', '1'};
constexpr char kVersion12[4] = {'S', 'A', '1', '2'};
constexpr int kHeaderSize = 17;
constexpr int kNameLengthSize = 2;
constexpr int kSkinBlockSize = 17;
constexpr int kEntryHeadSize = 2 + 64;
constexpr int kWeightSize = 6;
constexpr int kBoneBlockSize = 72;
constexpr int kMeshIndexSize = 2;
constexpr int kKeySize10 = 32;
constexpr int kKeySize12 = 45;
constexpr uint16_t kNoParent = 0xFFFF;

}  // namespace ksa
