#pragma once
// Writes .kpn panoramas: node 0 with the six faces of the cube, then the named overlay nodes,
// each face picture a whole .kim or .kan file behind its face record. Used by the kpnpack
// command, by the tests that build panoramas and by the fuzz corpus.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../kimpack/KimWriter.h"
#include "graphics/KpnFormat.h"

// One face record and its picture: `picture` holds the bytes of a .kan file when `animated`,
// else of a .kim file (or anything, for tests).
struct KpnFace {
  bool animated = false;
  int x = 0;
  int y = 0;
  std::string picture;
};

struct KpnNode {
  std::string name;
  std::optional<KpnFace> faces[kpn::kFaces];
  // The face-data size in the node record; -1 writes the exact size of the records.
  long long faceDataSize = -1;
};

// What a .kpn file says, node for node; tests change it to build damaged files.
struct KpnPanorama {
  std::vector<KpnNode> nodes;
  // The node count in the header; -1 writes the number of nodes.
  long long nodeCount = -1;
};

// The bytes of one node's face data: its face records in face order.
inline std::string WriteKpnFaceData(const KpnNode& node) {
  using namespace kimwriter;
  std::string out;
  for (const auto& face : node.faces) {
    if (!face) continue;
    out += static_cast<char>(face->animated ? 1 : 0);
    PutU16(out, static_cast<uint32_t>(face->x));
    PutU16(out, static_cast<uint32_t>(face->y));
    out += face->picture;
  }
  return out;
}

inline std::string WriteKpn(const KpnPanorama& panorama) {
  using namespace kimwriter;
  std::string out;
  out += kpn::kMagicLetter;
  out.append(kpn::kMagic, 4);
  PutU16(out, static_cast<uint32_t>(panorama.nodeCount >= 0
                                        ? panorama.nodeCount
                                        : static_cast<long long>(panorama.nodes.size())));
  for (const KpnNode& node : panorama.nodes) {
    PutU16(out, static_cast<uint32_t>(node.name.size()));
    out += node.name;
    const std::string data = WriteKpnFaceData(node);
    PutU32(out, static_cast<uint32_t>(node.faceDataSize >= 0
                                          ? node.faceDataSize
                                          : static_cast<long long>(data.size())));
    out.append(kpn::kFlagsOffset - 4, '\0');
    for (const auto& face : node.faces) out += static_cast<char>(face ? 1 : 0);
    out += data;
  }
  return out;
}
