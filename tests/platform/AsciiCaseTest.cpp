#include <gtest/gtest.h>

#include "platform/AsciiCase.h"

namespace {

using platform::EqualNoCase;

TEST(AsciiCase, OnlyAsciiLettersPairUpAndTheCountStopsTheComparison) {
  struct Case {
    const char* a;
    const char* b;
    size_t count;
    bool equal;
  };
  const size_t all = static_cast<size_t>(-1);
  const Case cases[] = {
      {"Textures\\Wall.JPG", "textures\\wall.jpg", all, true},
      {"true", "TRUE", all, true},
      {"truer", "true", all, false},   // a longer text is another text
      {"TrueColour", "true", 4, true},  // as a settings reader compares "True..." with a count
      {"Tru", "true", 4, false},
      {"", "", all, true},
      {"@[`{", "`{@[", all, false},  // the neighbours of the letters are not letters
      {"\xC4", "\xE4", all, false},  // nor are the letters of any code page
  };
  for (const Case& c : cases)
    EXPECT_EQ(EqualNoCase(c.a, c.b, c.count), c.equal) << c.a << " / " << c.b << " / " << c.count;
  EXPECT_TRUE(EqualNoCase(nullptr, nullptr));
  EXPECT_FALSE(EqualNoCase("a", nullptr));
  EXPECT_EQ(platform::LowerAscii(std::string("Data\\LEVEL_01\\Ä.KFL")), "data\\level_01\\Ä.kfl");
}

}  // namespace
