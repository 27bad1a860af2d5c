#include "core/Xml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CommaLocale.h"
#include "TextStream.h"
#include "core/ByteBuffer.h"
#include "core/MemoryManager.h"

namespace {

// Parses `text` and returns its root element (the document lives in the fixture).
class XmlFixture : public ::testing::Test {
 protected:
  XmlElement Parse(const std::string& text) {
    TextStream stream(text);
    EXPECT_TRUE(LoadXmlDocument(stream, document_)) << text;
    return XmlDocumentRoot(document_);
  }
  // The root of <e a="value"/>; the value is written as it stands.
  XmlElement WithA(const std::string& value) { return Parse("<e a=\"" + value + "\"/>"); }

  TiXmlDocument document_;
};

TEST_F(XmlFixture, RootIsTheFirstElementWhateverComesBeforeIt) {
  const char* texts[] = {
      "<scene><node/></scene>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scene><node/></scene>",
      "<!-- made by hand -->\n<scene><node/></scene>",
      "<?xml version=\"1.0\"?><!-- a --><!-- b --><scene><node/></scene>",
  };
  for (const char* text : texts) {
    XmlElement root = Parse(text);
    ASSERT_TRUE(root) << text;
    EXPECT_STREQ(root.Name(), "scene") << text;
    EXPECT_STREQ(root.FirstChild().Name(), "node") << text;
  }
}

TEST_F(XmlFixture, AByteOrderMarkParsesLikeTheSameFileWithoutIt) {
  XmlElement root = Parse("\xEF\xBB\xBF<?xml version=\"1.0\"?><levels count=\"3\"/>");
  ASSERT_TRUE(root);
  EXPECT_STREQ(root.Name(), "levels");
  EXPECT_STREQ(ElementAttribute(root, "count"), "3");
}

TEST(Xml, AStreamReadFromTheMiddleEndsWhereItsBytesEnd) {
  // Only the bytes after the position are text; the rest of the loader's buffer is whatever the
  // allocator hands out, here most likely the block of an earlier file with an element in it.
  const std::string text = "<junk><a/></junk><root x=\"1\" y=\"2\"/>";
  TextStream stream(text);
  stream.Seek(17, kSeekSet);
  {
    // As large as the loader's buffer: the text and the eight NULs it ends in.
    ByteBuffer earlier;
    ASSERT_TRUE(earlier.Resize(text.size() + 8));
    std::memset(earlier.Data(), ' ', earlier.Size());
    std::memcpy(earlier.Data() + 24, "<z/>", 4);
  }
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlDocument(stream, document));
  XmlElement root = XmlDocumentRoot(document);
  EXPECT_STREQ(root.Name(), "root");
  EXPECT_STREQ(ElementAttribute(root, "y"), "2");
  EXPECT_FALSE(root.Next());
}

TEST(Xml, ATextEndingInsideAUtf8SequenceEndsThere) {
  // In a UTF-8 document TinyXML steps over the four bytes a lead byte 0xF0 announces, past
  // the end of this text; what it lands on must be the end, not the rest of an earlier file in
  // the same block (here a closing tag that would make the broken text a document). Sanitizer
  // builds give every block its own memory and report such a step themselves.
  const std::string text = "<?xml version=\"1.0\"?><a>" + std::string(7, 'x') + "\xF0";
  // The loader's buffer for these 32 bytes comes from the size class of 40-byte blocks; a
  // second block of the class keeps its chunk in use after the earlier file's block is freed.
  constexpr size_t kClassSize = 40;
  ASSERT_EQ(text.size(), 32u);
  ByteBuffer neighbour;
  ASSERT_TRUE(neighbour.Resize(kClassSize));
  {
    ByteBuffer earlier;
    ASSERT_TRUE(earlier.Resize(kClassSize));
    std::memset(earlier.Data(), 0, earlier.Size());
    std::memcpy(earlier.Data() + text.size() + 3, "</a>", 4);
  }
  TextStream stream(text);
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlDocument(stream, document));
  EXPECT_FALSE(XmlDocumentRoot(document));
}

TEST(Xml, BrokenOrEmptyTextDoesNotLoadAndLeavesNoRoot) {
  // The last ones end inside a UTF-8 sequence, which the parser must not follow past the end.
  const char* texts[] = {"",
                         "\xEF\xBB\xBF",
                         "<a><b></a>",
                         "<a x=\"1></a>",
                         "just text",
                         "<a n=\"w\xE4",
                         "<a>&quot\xF0",
                         "<?xml\xC4\x9C" "a&quoterials>\n  <matera name=\"w\xE4\xE4\xE4:\xE4\xE4\xE4\x93\xE4+"
                         "\xE4\xE4\xE4\xE4\xE4\xE4\xE4s\xE4\xE4\xE4\xE4\xE4on\xE4"};
  for (const char* text : texts) {
    TextStream stream(text);
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlDocument(stream, document)) << text;
  }
  // A document loaded before keeps nothing of its old contents after a failed load.
  TiXmlDocument document;
  TextStream good("<old/>");
  ASSERT_TRUE(LoadXmlDocument(good, document));
  TextStream bad("<new>");
  EXPECT_FALSE(LoadXmlDocument(bad, document));
  EXPECT_FALSE(XmlDocumentRoot(document));
}

TEST_F(XmlFixture, ElementAttributeTellsEmptyFromMissing) {
  XmlElement root = Parse("<e empty=\"\" Name=\"upper\"/>");
  EXPECT_STREQ(ElementAttribute(root, "empty"), "");
  EXPECT_EQ(ElementAttribute(root, "missing"), nullptr);
  EXPECT_EQ(ElementAttribute(root, "name"), nullptr) << "names are case-sensitive";
  EXPECT_STREQ(ElementAttribute(root, "Name"), "upper");
  EXPECT_TRUE(HasAttribute(root, "empty"));
  EXPECT_FALSE(HasAttribute(root, "missing"));
  EXPECT_EQ(ElementAttribute(XmlElement(), "empty"), nullptr);
}

TEST(Xml, OnlyElementNodesMakeAHandle) {
  TiXmlDocument document;
  TextStream stream("<r><!-- c -->text<e/></r>");
  ASSERT_TRUE(LoadXmlDocument(stream, document));
  const TiXmlNode* node = XmlDocumentRoot(document).Get()->FirstChild();
  EXPECT_FALSE(XmlElement::FromNode(node));                 // the comment
  EXPECT_FALSE(XmlElement::FromNode(node->NextSibling()));  // the text
  EXPECT_STREQ(XmlElement::FromNode(node->NextSibling()->NextSibling()).Name(), "e");
  EXPECT_FALSE(XmlElement::FromNode(nullptr));
}

TEST_F(XmlFixture, NumbersReadLikeAtoiAndAtof) {
  struct Case {
    const char* value;
    int asInt;
    float asFloat;
  } cases[] = {
      {"42", 42, 42.0f},     {"  -7", -7, -7.0f},       {"3.75", 3, 3.75f},
      {"12abc", 12, 12.0f},  {"", 0, 0.0f},             {"abc", 0, 0.0f},
      {"1e2", 1, 100.0f},    {"+5", 5, 5.0f},           {"99999999999", 2147483647, 1e11f},
  };
  for (const Case& c : cases) {
    XmlElement e = WithA(c.value);
    int i = -1;
    float f = -1.0f;
    EXPECT_TRUE(ReadIntAttribute(e, "a", i));
    EXPECT_TRUE(ReadFloatAttribute(e, "a", f));
    EXPECT_EQ(i, c.asInt) << c.value;
    EXPECT_FLOAT_EQ(f, c.asFloat) << c.value;
  }
}

TEST_F(XmlFixture, BoolIsTrueOnlyForTheWholeWordTrueInAnyCase) {
  struct Case {
    const char* value;
    bool expected;
  } cases[] = {
      {"true", true},   {"True", true},  {"TRUE", true},   {"tRuE", true},  {"1", false},
      {"yes", false},   {"", false},     {"truex", false}, {"tru", false},  {"false", false},
  };
  for (const Case& c : cases) {
    bool b = !c.expected;
    EXPECT_TRUE(ReadBoolAttribute(WithA(c.value), "a", b));
    EXPECT_EQ(b, c.expected) << c.value;
  }
}

TEST_F(XmlFixture, AMissingAttributeLeavesEveryOutputAsItWas) {
  XmlElement e = Parse("<e other=\"1,2,3,4\"/>");
  int i = 11, i2 = 12;
  float f = 1.5f, x = 2.5f, y = 3.5f, z = 4.5f, w = 5.5f;
  bool b = true;
  char text[8] = "keep";
  char* dup = text;
  EXPECT_FALSE(ReadIntAttribute(e, "a", i));
  EXPECT_FALSE(ReadFloatAttribute(e, "a", f));
  EXPECT_FALSE(ReadBoolAttribute(e, "a", b));
  EXPECT_FALSE(ReadStringAttribute(e, "a", text));
  EXPECT_FALSE(DupStringAttribute(e, "a", dup));
  EXPECT_FALSE(ReadVec2Attribute(e, "a", x, y));
  EXPECT_FALSE(ReadInt2Attribute(e, "a", i, i2));
  EXPECT_FALSE(ReadVec3Attribute(e, "a", x, y, z));
  EXPECT_FALSE(ReadVec4Attribute(XmlElement(), "other", x, y, z, w));
  EXPECT_EQ(i, 11);
  EXPECT_EQ(i2, 12);
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(b);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(dup, text);
  EXPECT_EQ(x, 2.5f);
  EXPECT_EQ(y, 3.5f);
  EXPECT_EQ(z, 4.5f);
  EXPECT_EQ(w, 5.5f);
}

TEST_F(XmlFixture, StringsAreCutToTheCallersBuffer) {
  char buffer[12];
  std::memset(buffer, '#', sizeof(buffer));
  EXPECT_TRUE(ReadStringAttribute(WithA("a much longer value"), "a", buffer, 8));
  EXPECT_STREQ(buffer, "a much ");
  EXPECT_EQ(buffer[8], '#') << "nothing written past the given size";

  char whole[32];
  EXPECT_TRUE(ReadStringAttribute(WithA("fits"), "a", whole));
  EXPECT_STREQ(whole, "fits");

  char* dup = nullptr;
  EXPECT_TRUE(DupStringAttribute(WithA("a copy of its own"), "a", dup));
  ASSERT_NE(dup, nullptr);
  EXPECT_STREQ(dup, "a copy of its own");
  MemoryManager::Free(dup);
}

TEST_F(XmlFixture, TwoNumberValuesNeedAComma) {
  struct Case {
    const char* value;
    bool read;
    float x, y;
  } cases[] = {
      {"5", false, 9.0f, 9.0f},         {"", false, 9.0f, 9.0f},
      {"1.5,2", true, 1.5f, 2.0f},      {" 3 , 4x", true, 3.0f, 4.0f},
      {"1,2,3", true, 1.0f, 2.0f},      {",7", true, 0.0f, 7.0f},
  };
  for (const Case& c : cases) {
    float x = 9.0f, y = 9.0f;
    int ix = 9, iy = 9;
    EXPECT_EQ(ReadVec2Attribute(WithA(c.value), "a", x, y), c.read) << c.value;
    EXPECT_EQ(ReadInt2Attribute(WithA(c.value), "a", ix, iy), c.read) << c.value;
    EXPECT_FLOAT_EQ(x, c.x) << c.value;
    EXPECT_FLOAT_EQ(y, c.y) << c.value;
    EXPECT_EQ(ix, static_cast<int>(c.x)) << c.value;
    EXPECT_EQ(iy, static_cast<int>(c.y)) << c.value;
  }
}

TEST_F(XmlFixture, VectorsTakeTheNumbersBetweenCommasAndLeaveMissingOnesAlone) {
  struct Case {
    const char* value;
    float x, y, z, w;
  } cases[] = {
      {"1.5,0,-2", 1.5f, 0.0f, -2.0f, 9.0f},
      {"1,2,3,4", 1.0f, 2.0f, 3.0f, 4.0f},
      {"1,2,3,4,5", 1.0f, 2.0f, 3.0f, 4.0f},
      {" 1 ,  2, 3 ", 1.0f, 2.0f, 3.0f, 9.0f},
      {"1,2", 1.0f, 2.0f, 9.0f, 9.0f},
      {"7", 7.0f, 9.0f, 9.0f, 9.0f},
  };
  for (const Case& c : cases) {
    float v3[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(ReadVec3Attribute(WithA(c.value), "a", v3[0], v3[1], v3[2]));
    EXPECT_FLOAT_EQ(v3[0], c.x) << c.value;
    EXPECT_FLOAT_EQ(v3[1], c.y) << c.value;
    EXPECT_FLOAT_EQ(v3[2], c.z) << c.value;
    float v4[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_TRUE(ReadVec4Attribute(WithA(c.value), "a", v4[0], v4[1], v4[2], v4[3]));
    EXPECT_FLOAT_EQ(v4[0], c.x) << c.value;
    EXPECT_FLOAT_EQ(v4[1], c.y) << c.value;
    EXPECT_FLOAT_EQ(v4[2], c.z) << c.value;
    EXPECT_FLOAT_EQ(v4[3], c.w) << c.value;
  }
}

TEST_F(XmlFixture, VectorValuesAreReadFromTheirFirst99Characters) {
  // The comma before the third number lies beyond the 99 characters that are read.
  const std::string value = "1," + std::string(96, ' ') + "2,3";
  float x = 9.0f, y = 9.0f, z = 9.0f;
  EXPECT_TRUE(ReadVec3Attribute(WithA(value), "a", x, y, z));
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 2.0f);
  EXPECT_FLOAT_EQ(z, 9.0f);
}

TEST_F(XmlFixture, DecimalsReadWithAPointInACommaLocale) {
  CommaLocale locale;
  ASSERT_TRUE(locale.Active()) << CommaLocale::kMissing;
  float f = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
  EXPECT_TRUE(ReadFloatAttribute(WithA("0.25"), "a", f));
  EXPECT_TRUE(ReadVec3Attribute(WithA("1.5,0.5,-2.75"), "a", x, y, z));
  EXPECT_FLOAT_EQ(f, 0.25f);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_FLOAT_EQ(z, -2.75f);
}

}  // namespace
