#pragma once
// The textures of a model's triangles: a Material is either an image file, loaded through the
// shared texture cache the first time it is applied, or one flat colour made when it is read. A
// MaterialLibrary is the list of one model's or object's materials, read from the children of
// one XML element (a .mat file's root, or the materials element of a model file):
//
//   <material name="wood"><texture file="wood.jpg"/></material>
//   <material name="paint"><color rgba="0.8,0.1,0.1,1"/></material>
//
// Texture files are relative to the library's folder. A colour wins over a texture file; the
// colour's alpha is read and not used.

#include "core/MemoryManager.h"
#include "core/Xml.h"

class Stream;
class TextureDx8;

class Material : public EngineObject {
 public:
  static constexpr int kMaxName = 100;  // with the terminator
  static constexpr int kMaxPath = 256;  // with the terminator

  Material() = default;
  // Gives the texture back to the cache.
  ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  // Reads one material element. A texture child sets the path to folder + file (a second one
  // appends its file); a color child makes the colour texture at once, replacing any earlier.
  void Parse(XmlElement element, const char* folder);
  // Makes the material current: the file texture is fetched from the cache while there is none
  // (a file that failed to load is asked for again, and the cache answers null at once), an
  // alpha texture turns blending on (never off), and the texture, or none, is bound.
  void Apply();

  const char* Name() const { return name_; }
  // Empty when the material names no texture file.
  const char* TexturePath() const { return path_; }
  TextureDx8* Texture() const { return texture_; }

 private:
  void ReleaseTexture();

  char name_[kMaxName] = {};
  char path_[kMaxPath] = {};
  TextureDx8* texture_ = nullptr;
};

class MaterialLibrary : public EngineObject {
 public:
  static constexpr int kMaxFolder = 256;  // with the terminator

  MaterialLibrary() = default;
  ~MaterialLibrary() { Free(); }
  MaterialLibrary(const MaterialLibrary&) = delete;
  MaterialLibrary& operator=(const MaterialLibrary&) = delete;

  // Replaces the materials with the element's material children, read in order; other children
  // are skipped. An element without children (or a null one) leaves the library as it was.
  // Always true.
  bool LoadFromNode(XmlElement element);
  // Sets the folder (a path ending in a backslash) first.
  void LoadFromNodeWithFolder(XmlElement element, const char* folder);
  // Sets the folder, parses the stream's XML and loads from its root element. False when the
  // XML does not parse.
  bool LoadFromStream(Stream& stream, const char* folder);
  // Through the file system, the folder being the path up to its last backslash (".\" without
  // one). False, with the library unchanged, only when the file is not found.
  bool LoadFromFile(const char* path);
  // Applies every material in order, which loads all their textures; the last stays bound.
  void RealizeAll();

  // The first material of that name in any letter case, or null.
  Material* Find(const char* name);
  int Count() const { return count_; }
  Material* At(int i) { return i >= 0 && i < count_ ? &materials_[i] : nullptr; }
  const char* Folder() const { return folder_; }

 private:
  void SetFolder(const char* folder);
  void Free();

  Material* materials_ = nullptr;  // new[]
  int count_ = 0;
  char folder_[kMaxFolder] = {};
};
