// The XML helpers on arbitrary text: the document is parsed, every attribute reader runs on
// every attribute of every element (and on a name no element has), and the same text is read
// as languages.xml.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "core/Config.h"
#include "core/Xml.h"

namespace {

// The numeric readers run only to show that no value makes them fault; their results are ignored.
// Only the string readers and HasAttribute have results that can be checked here.
void ReadAll(XmlElement element, const char* name) {
  int i = 7, i2 = 7;
  float f[4] = {1, 2, 3, 4};
  bool b = false;
  ReadIntAttribute(element, name, i);
  ReadFloatAttribute(element, name, f[0]);
  ReadBoolAttribute(element, name, b);
  ReadVec2Attribute(element, name, f[0], f[1]);
  ReadInt2Attribute(element, name, i, i2);
  ReadVec3Attribute(element, name, f[0], f[1], f[2]);
  ReadVec4Attribute(element, name, f[0], f[1], f[2], f[3]);
  // A value of four or more characters cannot fit with its terminator, so long values are tried
  // too. If the reader reports success, a zero must lie within these four bytes.
  char small[4];
  if (ReadStringAttribute(element, name, small)) Check(std::memchr(small, '\0', sizeof small));
  // One byte has room for the terminator alone. Starting from 'x' shows up a reader that reports
  // success without writing.
  char one[1] = {'x'};
  if (ReadStringAttribute(element, name, one, sizeof one)) Check(one[0] == '\0');
  char* copy = nullptr;
  if (DupStringAttribute(element, name, copy)) {
    Check(std::strcmp(copy, ElementAttribute(element, name)) == 0);
    MemoryManager::Free(copy);
  }
  Check(HasAttribute(element, name) == (ElementAttribute(element, name) != nullptr));
}

// Siblings are walked by the loop and children by recursion, so only nesting uses up stack.
// Elements at depth 256 or deeper are not visited.
void Visit(XmlElement element, int depth) {
  for (; element && depth < 256; element = element.Next()) {
    for (const TiXmlAttribute* a = element.Get()->FirstAttribute(); a; a = a->Next())
      ReadAll(element, a->Name());
    ReadAll(element, "missing");
    Visit(element.FirstChild(), depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  MemoryStream stream(text);
  TiXmlDocument document;
  if (LoadXmlDocument(stream, document)) Visit(XmlDocumentRoot(document), 0);

  // The first stream has already been read by the document loader, so the text gets a fresh one.
  MemoryStream languages(text);
  Config config;
  config.LoadLanguages(languages);
  for (int i = 0; i < config.LanguageCount(); ++i) {
    const LanguageEntry& entry = config.Languages()[i];
    Check(std::memchr(entry.suffix, '\0', sizeof entry.suffix));
    Check(std::memchr(entry.name, '\0', sizeof entry.name));
  }
  Check(config.ContentLanguage() != nullptr);
  Check(std::memchr(config.subtitle, '\0', sizeof config.subtitle));
  return 0;
}
