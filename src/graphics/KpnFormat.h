#pragma once
// The .kpn layout, shared by the reader (PanoramaNodeSet) and the writer in tools/.
//
// Header (7 bytes): "K", "PN13", u16 node count. Then per node: u16 name length and the name's
// bytes (no terminator); a 35-byte node record: u32 size of the face data that follows, 25
// bytes the engine never reads (written as 0), six u8 face flags (face 0 to 5, non-zero: the
// node has a picture there); then the face data: for each flagged face in order a 5-byte face
// record (u8 animated, u16 x, u16 y: the picture's top-left pixel on the 768 x 768 face) and a
// whole .kan (animated) or .kim file. All fields little-endian.

namespace kpn {

constexpr int kHeaderSize = 7;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'P', 'N', '1', '3'};
constexpr int kNodeRecordSize = 35;
constexpr int kFlagsOffset = 29;
constexpr int kFaceRecordSize = 5;
constexpr int kFaces = 6;
// The smallest node: an empty name and its record.
constexpr int kMinNodeSize = 2 + kNodeRecordSize;
// Characters of a name that are kept; longer names are read to their end and cut.
constexpr int kMaxNameLength = 99;
// A face edge in pixels.
constexpr int kFacePixels = 768;

}  // namespace kpn
