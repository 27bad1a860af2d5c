#pragma once
// The two helpers between TinyXML and the data readers: LoadXmlDocument parses a stream, and
// XmlElement with its attribute readers turns attributes into values. Readers walk the document
// themselves from XmlDocumentRoot, visiting children in file order; element and attribute names
// compare case-sensitively.

#include <tinyxml.h>

#include <cstddef>

class Stream;

// A handle on one element: null when the node at hand is not an element.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(const TiXmlElement* element) : element_(element) {}
  // The node as an element, or a null handle for text, comments, declarations and null.
  static XmlElement FromNode(const TiXmlNode* node) {
    return XmlElement(node != nullptr ? node->ToElement() : nullptr);
  }

  const TiXmlElement* Get() const { return element_; }
  explicit operator bool() const { return element_ != nullptr; }
  // The element's name, or "" for a null handle.
  const char* Name() const { return element_ != nullptr ? element_->Value() : ""; }
  // The first child element with that name (any name when null), or a null handle.
  XmlElement FirstChild(const char* name = nullptr) const;
  // The next sibling element with that name (any name when null), or a null handle.
  XmlElement Next(const char* name = nullptr) const;

 private:
  const TiXmlElement* element_ = nullptr;
};

// Parses the stream from its current position to its end into `document` (emptied first). A
// UTF-8 byte-order mark is skipped. False when the text does not parse.
bool LoadXmlDocument(Stream& stream, TiXmlDocument& document);

// The document's first child element: a declaration, comments or text before it are passed
// over. Null when the document holds no element.
XmlElement XmlDocumentRoot(const TiXmlDocument& document);

// Every child node of the element: elements, comments and text alike; 0 for a null handle.
int XmlChildNodeCount(XmlElement element);

// The attribute's value; "" when it is written empty; null when it or the element is missing.
const char* ElementAttribute(XmlElement element, const char* name);
bool HasAttribute(XmlElement element, const char* name);

// Every reader returns whether the attribute was there and leaves its outputs unchanged when it
// was not. Numbers read as atoi / atof in the C locale: leading blanks are allowed and anything
// after the number is ignored.
bool ReadIntAttribute(XmlElement element, const char* name, int& out);
bool ReadFloatAttribute(XmlElement element, const char* name, float& out);
// The value copied into the caller's buffer of `size` bytes, cut to fit and terminated.
bool ReadStringAttribute(XmlElement element, const char* name, char* out, size_t size);
template <size_t N>
bool ReadStringAttribute(XmlElement element, const char* name, char (&out)[N]) {
  return ReadStringAttribute(element, name, out, N);
}
// A copy of the value in a new MemoryManager block; the caller frees it with
// MemoryManager::Free. Whatever `out` held before is overwritten, not freed. False also when
// memory ran out (out unchanged).
bool DupStringAttribute(XmlElement element, const char* name, char*& out);
// True when the whole value is "true" in any letter case; "1" and "yes" are false.
bool ReadBoolAttribute(XmlElement element, const char* name, bool& out);

// Vector values are numbers separated by commas ("1.5,0,-2"), read from at most the first 99
// characters of the value.
// Two numbers: a value without a comma changes nothing (and gives false); else the part before
// the first comma gives x and the rest gives y.
bool ReadVec2Attribute(XmlElement element, const char* name, float& x, float& y);
bool ReadInt2Attribute(XmlElement element, const char* name, int& x, int& y);
// Three or four numbers: the first before the first comma, each further one after the next
// comma. A value with fewer numbers sets only those it has; the other outputs stay unchanged.
bool ReadVec3Attribute(XmlElement element, const char* name, float& x, float& y, float& z);
bool ReadVec4Attribute(XmlElement element, const char* name, float& x, float& y, float& z,
                       float& w);
