/*
 * Turns an XML tree of classes and variables into one flat list of dotted names, and moves the
 * values to and from a save block. Loading walks the tree recursively, carrying the joined class
 * prefix down to each variable. Group commands later recognise a class by comparing that prefix,
 * as no class objects are kept. A save block is matched to the list by name, so the variables file
 * has to be loaded before a saved state can be applied.
 */
#include "world/VariableStore.h"

#include <cstring>

#include "core/Array.h"
#include "core/LittleEndian.h"
#include "core/PackStream.h"
#include "core/Xml.h"
#include "platform/AsciiCase.h"

namespace {

constexpr size_t kMaxName = Variable::kNameSize - 1;

bool Is(XmlElement element, const char* name) { return std::strcmp(element.Name(), name) == 0; }

const char* NameOf(XmlElement element) {
  const char* name = ElementAttribute(element, "name");
  return name != nullptr ? name : "";
}

// prefix "." name (name alone when `dot` is false). False when it would not fit a variable's
// name: the file then does not get to declare it.
bool JoinName(char (&out)[Variable::kNameSize], const char* prefix, bool dot, const char* name) {
  // The lengths are checked before anything is written, so a name that does not fit leaves `out`
  // untouched. "door" and "kitchen" with a dot give 4 + 1 + 7 = 12 characters and the NUL at
  // out[12].
  const size_t prefixLength = std::strlen(prefix);
  const size_t nameLength = std::strlen(name);
  const size_t length = prefixLength + (dot ? 1 : 0) + nameLength;
  if (length > kMaxName) return false;
  std::memcpy(out, prefix, prefixLength);
  if (dot) out[prefixLength] = '.';
  std::memcpy(out + prefixLength + (dot ? 1 : 0), name, nameLength);
  out[length] = '\0';
  return true;
}

void AddVariable(OwnedList<Variable>& variables, XmlElement var, const char* prefix, bool dot) {
  auto* variable = new Variable;
  if (!JoinName(variable->name, prefix, dot, NameOf(var))) {
    delete variable;
    return;
  }
  int value = 0;
  ReadIntAttribute(var, "def", value);
  variable->value = value;
  variable->defaultValue = value;
  // A failed Add leaves the object with this function, which has to delete it.
  if (!variables.Add(variable)) delete variable;
}

// A class adds its name to the prefix (the name alone at the top); its variables always take
// the prefix and a dot.
void ReadClass(OwnedList<Variable>& variables, XmlElement element, const char* outerPrefix) {
  char prefix[Variable::kNameSize];
  // Without a usable prefix the whole class is dropped, nested classes included, since `prefix`
  // would be uninitialised.
  if (!JoinName(prefix, outerPrefix, outerPrefix[0] != '\0', NameOf(element))) return;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    if (Is(child, "class")) {
      ReadClass(variables, child, prefix);
    } else if (Is(child, "var")) {
      AddVariable(variables, child, prefix, true);
    }
  }
}

// Whether the variable lies inside the class: "C." in any case with more after it.
bool InClass(const Variable& variable, const char* className, size_t classLength) {
  // For "door" the dot must be at index 4: "door.kitchen" passes, while "doorway" and a bare
  // "door." do not. Callers limit classLength so that both indexes stay inside the name.
  return platform::EqualNoCase(variable.name, className, classLength) &&
         variable.name[classLength] == '.' && variable.name[classLength + 1] != '\0';
}

bool ReadAll(Stream& stream, void* out, int count) { return stream.Read(out, count) == count; }

}  // namespace

bool VariableStore::Load(const char* path) {
  PackStream stream;
  if (!stream.Open(path, kStreamRead)) return false;
  return Load(stream);
}

bool VariableStore::Load(Stream& stream) {
  TiXmlDocument document;
  if (!LoadXmlDocument(stream, document)) return false;
  const XmlElement root = XmlDocumentRoot(document);
  if (!root) return false;
  // Emptied only once the document has a root, so a failed load keeps the old variables. After
  // this, pointers obtained from Find are no longer valid.
  Clear();
  for (XmlElement child = root.FirstChild(); child; child = child.Next()) {
    if (Is(child, "class")) {
      ReadClass(variables_, child, "");
    } else if (Is(child, "var")) {
      AddVariable(variables_, child, "", false);
    }
  }
  return true;
}

Variable* VariableStore::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  for (Variable* variable : variables_) {
    if (platform::EqualNoCase(variable->name, name)) return variable;
  }
  return nullptr;
}

void VariableStore::Reset() {
  for (Variable* variable : variables_) variable->value = variable->defaultValue;
}

void VariableStore::SetClass(const char* className, int32_t value) {
  if (className == nullptr) return;
  const size_t length = std::strlen(className);
  // A class name of 97 characters still leaves room for the dot and one more character within 99;
  // one of 98 does not.
  if (length + 1 >= kMaxName) return;  // no member's name could be longer than the prefix
  for (Variable* variable : variables_) {
    if (InClass(*variable, className, length)) variable->value = value;
  }
}

bool VariableStore::ClassHasValue(const char* className, int32_t value) const {
  if (className == nullptr) return false;
  const size_t length = std::strlen(className);
  if (length + 1 >= kMaxName) return false;
  for (const Variable* variable : variables_) {
    if (InClass(*variable, className, length) && variable->value == value) return true;
  }
  return false;
}

bool VariableStore::Save(Stream& stream) const {
  unsigned char count[4];
  WriteU32(count, static_cast<uint32_t>(variables_.Count()));
  bool written = stream.Write(count, 4) == 4;
  for (const Variable* variable : variables_) {
    // Length including the NUL, name, value: "door.kitchen" takes 2 + 13 + 4 = 19 bytes. The
    // longest name fills the buffer exactly.
    unsigned char entry[2 + Variable::kNameSize + 4];
    const size_t length = std::strlen(variable->name) + 1;
    WriteU16(entry, static_cast<uint32_t>(length));
    std::memcpy(entry + 2, variable->name, length);
    WriteU32(entry + 2 + length, static_cast<uint32_t>(variable->value));
    const int size = static_cast<int>(2 + length + 4);
    // The write stands before `&& written`, so later entries are still attempted after a short
    // one, and the failure is kept.
    written = stream.Write(entry, size) == size && written;
  }
  return written;
}

bool VariableStore::LoadState(Stream& stream) {
  // The smallest entry: a length of 1, the NUL and the value.
  constexpr int kSmallestEntry = 2 + 1 + 4;
  unsigned char bytes[4];
  if (!ReadAll(stream, bytes, 4)) return false;
  const uint32_t count = ReadU32(bytes);
  // An entry takes at least 7 bytes, so 70 remaining bytes can hold no more than 10; a larger
  // count is refused before the loop.
  if (count > static_cast<uint32_t>(BytesLeft(stream) / kSmallestEntry)) return false;
  // Nothing is applied before the whole block has been read, so a damaged save leaves the
  // level as it was.
  struct Found {
    Variable* variable;
    int32_t value;
  };
  Array<Found> found;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadAll(stream, bytes, 2)) return false;
    const int length = ReadU16(bytes);
    if (length == 0 || length + 4 > BytesLeft(stream)) return false;
    // One byte more than a full name, so the terminator set below fits even when the stored text
    // has none.
    char name[Variable::kNameSize + 1];
    const bool fits = length <= static_cast<int>(Variable::kNameSize);
    if (fits) {
      if (!ReadAll(stream, name, length)) return false;
      name[length] = '\0';
    } else if (stream.Seek(length, kSeekCur) < 0) {
      return false;
    }
    if (!ReadAll(stream, bytes, 4)) return false;
    // The value has already been read, so an unknown name is dropped without putting the stream
    // out of step.
    Variable* variable = fits ? Find(name) : nullptr;
    if (variable != nullptr && !found.Add({variable, ReadI32(bytes)})) return false;
  }
  for (const Found& entry : found) entry.variable->value = entry.value;
  return true;
}
