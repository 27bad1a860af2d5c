#include "core/Xml.h"

#include <cstring>

#include "core/ByteBuffer.h"
#include "core/CLocale.h"
#include "core/CopyCut.h"
#include "core/MemoryManager.h"
#include "core/Stream.h"
#include "platform/AsciiCase.h"

namespace {

// Vector values are split in a work buffer of this size; longer values are cut to it.
constexpr size_t kVectorBufferSize = 100;

// Splits a vector value at its commas and reads up to `count` numbers into `out`; returns how
// many parts the value has (at most `count`).
int SplitNumbers(const char* value, double* out, int count) {
  char work[kVectorBufferSize];
  CopyCut(work, sizeof(work), value);
  int parts = 0;
  char* p = work;
  while (parts < count) {
    char* comma = std::strchr(p, ',');
    if (comma != nullptr) *comma = '\0';
    out[parts++] = CAtof(p);
    if (comma == nullptr) break;
    p = comma + 1;
  }
  return parts;
}

// Copies a two-number value into `work` and splits it at its first comma; false without one.
bool SplitPair(const char* value, char (&work)[kVectorBufferSize], const char*& second) {
  CopyCut(work, sizeof(work), value);
  char* comma = std::strchr(work, ',');
  if (comma == nullptr) return false;
  *comma = '\0';
  second = comma + 1;
  return true;
}

}  // namespace

XmlElement XmlElement::FirstChild(const char* name) const {
  if (element_ == nullptr) return XmlElement();
  return XmlElement(name != nullptr ? element_->FirstChildElement(name)
                                    : element_->FirstChildElement());
}

XmlElement XmlElement::Next(const char* name) const {
  if (element_ == nullptr) return XmlElement();
  return XmlElement(name != nullptr ? element_->NextSiblingElement(name)
                                    : element_->NextSiblingElement());
}

bool LoadXmlDocument(Stream& stream, TiXmlDocument& document) {
  document.Clear();
  document.ClearError();
  const int size = stream.Size();
  if (size < 0) return false;
  // TinyXML steps over a UTF-8 sequence by the length its lead byte announces, so a text that
  // ends inside one would be read past its terminator: a few more terminators stop it there.
  constexpr int kPadding = 8;
  ByteBuffer buffer;
  if (!buffer.Resize(static_cast<size_t>(size) + kPadding)) return false;
  char* text = reinterpret_cast<char*>(buffer.Data());
  std::memset(text, 0, static_cast<size_t>(size) + kPadding);
  // A stream read from the middle gives fewer bytes than its size: the text ends where the
  // bytes do.
  int got = size > 0 ? stream.Read(text, size) : 0;
  if (got < 0) got = 0;
  if (got > size) got = size;
  text[got] = '\0';
  const char* start = text;
  if (got >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    start += 3;
  }
  document.Parse(start);
  if (!document.Error()) return true;
  // What parsed before the error is not a document anyone should walk.
  document.Clear();
  return false;
}

XmlElement XmlDocumentRoot(const TiXmlDocument& document) {
  return XmlElement(document.FirstChildElement());
}

const char* ElementAttribute(XmlElement element, const char* name) {
  if (!element || name == nullptr) return nullptr;
  return element.Get()->Attribute(name);
}

bool HasAttribute(XmlElement element, const char* name) {
  return ElementAttribute(element, name) != nullptr;
}

bool ReadIntAttribute(XmlElement element, const char* name, int& out) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  out = CAtoi(value);
  return true;
}

bool ReadFloatAttribute(XmlElement element, const char* name, float& out) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  out = static_cast<float>(CAtof(value));
  return true;
}

bool ReadStringAttribute(XmlElement element, const char* name, char* out, size_t size) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr || out == nullptr || size == 0) return false;
  CopyCut(out, size, value);
  return true;
}

bool DupStringAttribute(XmlElement element, const char* name, char*& out) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  const size_t n = std::strlen(value) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, "xml"));
  if (copy == nullptr) return false;
  std::memcpy(copy, value, n);
  out = copy;
  return true;
}

bool ReadBoolAttribute(XmlElement element, const char* name, bool& out) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  out = platform::EqualNoCase(value, "true");
  return true;
}

bool ReadVec2Attribute(XmlElement element, const char* name, float& x, float& y) {
  const char* value = ElementAttribute(element, name);
  char work[kVectorBufferSize];
  const char* second = nullptr;
  if (value == nullptr || !SplitPair(value, work, second)) return false;
  x = static_cast<float>(CAtof(work));
  y = static_cast<float>(CAtof(second));
  return true;
}

bool ReadInt2Attribute(XmlElement element, const char* name, int& x, int& y) {
  const char* value = ElementAttribute(element, name);
  char work[kVectorBufferSize];
  const char* second = nullptr;
  if (value == nullptr || !SplitPair(value, work, second)) return false;
  x = CAtoi(work);
  y = CAtoi(second);
  return true;
}

bool ReadVec3Attribute(XmlElement element, const char* name, float& x, float& y, float& z) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  double v[3];
  const int n = SplitNumbers(value, v, 3);
  float* outs[3] = {&x, &y, &z};
  for (int i = 0; i < n; ++i) *outs[i] = static_cast<float>(v[i]);
  return true;
}

bool ReadVec4Attribute(XmlElement element, const char* name, float& x, float& y, float& z,
                       float& w) {
  const char* value = ElementAttribute(element, name);
  if (value == nullptr) return false;
  double v[4];
  const int n = SplitNumbers(value, v, 4);
  float* outs[4] = {&x, &y, &z, &w};
  for (int i = 0; i < n; ++i) *outs[i] = static_cast<float>(v[i]);
  return true;
}

int XmlChildNodeCount(XmlElement element) {
  if (!element) return 0;
  int count = 0;
  for (const TiXmlNode* node = element.Get()->FirstChild(); node; node = node->NextSibling()) {
    ++count;
  }
  return count;
}
