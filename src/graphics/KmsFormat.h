#pragma once
// Layout of the .kms model file, shared by its reader (Model::Read) and its writer (kmspack).
// Little-endian throughout.
//
//   header   "K" "MS10" mesh count (u32) material count (u32)
//   per mesh u16 name length, the name's bytes, the 100-byte block, then vertex count x 32
//            bytes of vertices (x y z nx ny nz u v), index count x u16, group count x
//            {material slot u32, index count u32}
//   then     per material slot: u16 name length and the name's bytes
//
// The mesh block: vertex, index and group counts (u32), two corners of the mesh box (3 floats
// each, any two opposite corners), the mesh matrix (16 floats, row by row).

namespace kms {

constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'M', 'S', '1', '0'};
constexpr int kHeaderSize = 13;
constexpr int kMeshBlockSize = 100;
constexpr int kVertexSize = 32;
constexpr int kIndexSize = 2;
constexpr int kGroupSize = 8;
constexpr int kNameLengthSize = 2;

}  // namespace kms
