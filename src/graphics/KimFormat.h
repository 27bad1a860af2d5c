#pragma once
// The .kim and .kan layouts, shared by the readers (TiledImage, AnimatedImage) and the writers
// in tools/.
//
// .kim header (14 bytes): "K", "IM10", u16 width, u16 height, u16 tiles across, u16 tiles down,
// u8 alpha flag. Then one colour record per tile, row by row from the top: u32 size and that
// many bytes of JPEG, or size 0 followed by u16 width and u16 height of an empty tile. With the
// alpha flag, one alpha record per tile follows: u32 size and a grey JPEG of the tile's size
// (size 0: no alpha for that tile).
//
// .kan header (15 bytes): "K", "AN10", u16 width, u16 height, u32 frame count, u8 loop flag,
// u8 frames per second. Then per frame: u32 size and that many bytes of a whole .kim file.
// All fields little-endian.

namespace kim {

constexpr int kHeaderSize = 14;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'I', 'M', '1', '0'};
// The largest side of a tile; tiles are powers of two up to this.
constexpr int kMaxTileSize = 512;
// The smallest colour record (a size and at least one byte; an empty tile takes 8) and the
// smallest alpha record (a size of 0).
constexpr int kMinColourRecord = 5;
constexpr int kMinAlphaRecord = 4;

}  // namespace kim

namespace kan {

constexpr int kHeaderSize = 15;
constexpr char kMagicLetter = 'K';
constexpr char kMagic[4] = {'A', 'N', '1', '0'};
constexpr int kMinFrameRecord = 4;

}  // namespace kan
