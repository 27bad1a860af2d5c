#include "world/NodeFactory.h"

#include <cstring>
#include <string>

#include "core/CopyCut.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"
#include "world/Node.h"
#include "world/StandNode.h"

namespace {

constexpr const char kPuzzlePrefix[] = "puzzle_";
constexpr size_t kPuzzlePrefixLength = sizeof(kPuzzlePrefix) - 1;

Node* CreateStandNode() { return new StandNode; }

struct NodeKind {
  const char* type;
  Node* (*create)();
};

constexpr NodeKind kNodeKinds[] = {
    {"pano", CreatePanoramaNode},
    {"stand", CreateStandNode},
    {"board", CreateBoardNode},
    {"movie", CreateMovieNode},
};

Node* MakeNodeOfType(const char* type) {
  for (const NodeKind& kind : kNodeKinds) {
    if (platform::EqualNoCase(type, kind.type)) return kind.create();
  }
  if (platform::EqualNoCase(type, kPuzzlePrefix, kPuzzlePrefixLength)) {
    return CreatePuzzleNode(type + kPuzzlePrefixLength);
  }
  return nullptr;
}

}  // namespace

Node* CreateNode(const char* name, const char* path) {
  PackStream stream;
  TiXmlDocument document;
  if (!stream.Open(path, kStreamRead) || !LoadXmlDocument(stream, document)) return nullptr;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return nullptr;
  const char* type = ElementAttribute(root, "type");
  Node* node = MakeNodeOfType(type != nullptr ? type : "");
  if (node == nullptr) return nullptr;

  const char* slash = strrchr(path, '\\');
  const std::string folder =
      slash != nullptr ? std::string(path, static_cast<size_t>(slash - path) + 1) : ".\\";
  CopyCut(node->folder, sizeof(node->folder), folder.c_str());
  CopyCut(node->name, sizeof(node->name), name);
  node->Load(root);
  return node;
}
