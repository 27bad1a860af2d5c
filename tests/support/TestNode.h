#pragma once
// A node kind that does nothing, for tests of what the node base and its script functions do.

#include <string>

#include "TextStream.h"
#include "core/CopyCut.h"
#include "world/Node.h"

class TestNode : public Node {
 public:
  // `functions` is a functions element for the node's own table ("" for none).
  explicit TestNode(const char* nodeName = "node", const std::string& functionsXml = "") {
    CopyCut(name, sizeof(name), nodeName);
    if (!functionsXml.empty()) ReadFrom(functionsXml, this->functions);
  }

  static void ReadFrom(const std::string& xml, FunctionTable& table) {
    TextStream stream(xml);
    TiXmlDocument document;
    if (LoadXmlDocument(stream, document)) ReadFunctions(table, XmlDocumentRoot(document));
  }

  bool Load(XmlElement) override { return true; }
  bool Enter() override { return true; }
  void Unload() override {}
  void Update() override {}
  void Render() override {}
  void SaveState(Stream&) override {}
  void LoadState(Stream&) override {}
  Camera* GetCamera() override { return nullptr; }
  Vector3 GetViewAngles() override { return {}; }
  void SetViewAngles(const Vector3&) override {}
  void SetLayerVisible(const char*, bool) override {}
  int PlayLayerAnim(const char*, bool, bool) override { return 0; }
  void StopLayerAnim(const char*) override {}
  void SetLayerFrame(const char*, int) override {}
  bool IsLayerAnimating(int) override { return false; }
  void SetHotspotCursor(int, int) override {}
  Camera* GetEffectCamera() override { return nullptr; }
};
