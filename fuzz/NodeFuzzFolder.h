#pragma once
// What the node-file targets stand on: a temporary folder, with the files a target's node
// reads beside its node file, as the file system's root, and the pointer as the input device.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTempFolder.h"
#include "PointerInput.h"
#include "core/FileSystem.h"
#include "core/InputDevice.h"
#include "world/NodeFactory.h"

struct NodeFuzzFolder {
  // `files`: names in the folder and their contents, written before the file system mounts it.
  NodeFuzzFolder(const char* target,
                 const std::vector<std::pair<std::string, std::string>>& files) {
    root = FuzzTempFolder(target);
    for (const auto& [name, bytes] : files) WriteFile(root + "/" + name, bytes);
    fileSystem = CreateFileSystem(root.c_str());
    g_FileSystem = fileSystem;
    g_inputDevice = &pointer;
  }

  // The node the factory makes of the input as the node file "node.xml", named `name`.
  Node* MakeNode(const char* name, const uint8_t* data, size_t size) {
    WriteFile(root + "/node.xml", std::string(reinterpret_cast<const char*>(data), size));
    return CreateNode(name, "node.xml");
  }

  std::string root;
  FileSystem* fileSystem = nullptr;
  PointerInput pointer;
};
