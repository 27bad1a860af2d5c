/*
 * Reads materials from XML and binds their textures for drawing. MaterialLibrary turns a file,
 * stream or element into an array of Material, each parsed with the library's folder; a colour
 * gets its texture during Parse, an image file on the first Apply. Textures belong to the resource
 * manager's cache, so a material gives its texture back through ReleaseTexture instead of deleting
 * it.
 */
#include "graphics/Material.h"

#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "RenderDX8/TextureDx8.h"
#include "core/CopyCut.h"
#include "core/PackStream.h"
#include "graphics/ResourceManager.h"
#include "platform/AsciiCase.h"

namespace {

// Appends as much of `text` as the buffer of `size` bytes holds, terminated.
void Append(char* out, size_t size, const char* text) {
  // The buffer must already hold a terminated string. strncat writes its terminator beyond the
  // count it is given, hence the extra 1: with 250 of 256 bytes used, at most 5 characters are
  // added.
  const size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  std::strncat(out, text, size - used - 1);
}

}  // namespace

Material::~Material() { ReleaseTexture(); }

void Material::ReleaseTexture() {
  if (texture_ != nullptr && g_resourceManager != nullptr)
    g_resourceManager->Textures().Release(texture_);
  texture_ = nullptr;
}

void Material::Parse(XmlElement element, const char* folder) {
  ReadStringAttribute(element, "name", name_);
  bool textured = false;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    if (std::strcmp(child.Name(), "texture") == 0) {
      const char* file = ElementAttribute(child, "file");
      if (file == nullptr) continue;
      // The path stays empty until a file is named, so an untextured material never asks the
      // cache for its bare folder.
      if (!textured) {
        CopyCut(path_, sizeof path_, folder != nullptr ? folder : "");
        textured = true;
      }
      Append(path_, sizeof path_, file);
    } else if (std::strcmp(child.Name(), "color") == 0) {
      float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
      ReadVec4Attribute(child, "rgba", red, green, blue, alpha);
      // The earlier texture goes back to the cache before its pointer is overwritten. With
      // texture_ set, Apply no longer looks at path_, which is how a colour wins over a file.
      ReleaseTexture();
      if (g_resourceManager != nullptr)
        texture_ = g_resourceManager->Textures().GetColorTexture(red, green, blue);
    }
  }
}

void Material::Apply() {
  if (texture_ == nullptr && path_[0] != '\0' && g_resourceManager != nullptr)
    texture_ = g_resourceManager->Textures().GetTexture(path_, kTextureMipChain);
  if (g_renderer == nullptr) return;
  if (texture_ != nullptr && (texture_->GetFlags() & kTextureAlpha) != 0) {
    g_renderer->SetRenderState(kStateAlphaBlend, 1);
    g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  }
  g_renderer->SetTexture(texture_);
}

void MaterialLibrary::Free() {
  // Destroying the array gives the textures back. Pointers from Find and At die here too, so a
  // model bound to this library must call BindMaterials again after a reload.
  delete[] materials_;
  materials_ = nullptr;
  count_ = 0;
}

void MaterialLibrary::SetFolder(const char* folder) {
  CopyCut(folder_, sizeof folder_, folder != nullptr ? folder : "");
}

bool MaterialLibrary::LoadFromNode(XmlElement element) {
  if (!element) return true;
  int children = 0;
  // Counts nodes of all kinds, comments included, as an upper bound for the array: two materials
  // and a comment allocate three entries, and count_ ends at 2.
  for (const TiXmlNode* node = element.Get()->FirstChild(); node != nullptr;
       node = node->NextSibling())
    ++children;
  if (children == 0) return true;
  Free();
  materials_ = new Material[children];
  if (materials_ == nullptr) return true;
  for (XmlElement child = element.FirstChild("material"); child; child = child.Next("material"))
    materials_[count_++].Parse(child, folder_);
  return true;
}

void MaterialLibrary::LoadFromNodeWithFolder(XmlElement element, const char* folder) {
  SetFolder(folder);
  LoadFromNode(element);
}

bool MaterialLibrary::LoadFromStream(Stream& stream, const char* folder) {
  SetFolder(folder);
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return false;
  return LoadFromNode(XmlDocumentRoot(document));
}

bool MaterialLibrary::LoadFromFile(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  char folder[kMaxFolder] = {};
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) {
    std::strcpy(folder, ".\\");
  } else {
    // The length includes the backslash: "data\wood.mat" gives 5 and the folder "data\". The
    // buffer starts zeroed and at most 255 bytes are copied, so the result stays terminated.
    const size_t length = static_cast<size_t>(slash - path) + 1;
    std::memcpy(folder, path, length < sizeof folder ? length : sizeof folder - 1);
  }
  LoadFromStream(stream, folder);
  return true;
}

void MaterialLibrary::RealizeAll() {
  for (int i = 0; i < count_; ++i) materials_[i].Apply();
}

Material* MaterialLibrary::Find(const char* name) {
  // A material without a name matches nothing, not even a slot without one.
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (int i = 0; i < count_; ++i)
    if (platform::EqualNoCase(materials_[i].Name(), name)) return &materials_[i];
  return nullptr;
}
