#include <gtest/gtest.h>

#include <string>

#include "core/KorvelException.h"
#include "platform/MessageBox.h"

namespace {

TEST(KorvelException, LocationIsTheLineAndTheLastTwoPathComponents) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\work\\engine\\RenderDX8\\RenderDX8.cpp", "(350) RenderDX8\\RenderDX8.cpp"},
      {"/home/build/src/RenderDX8/RenderDx8.cpp", "(350) RenderDX8/RenderDx8.cpp"},
      {"src\\core/Mixed.cpp", "(350) core/Mixed.cpp"},
      {"RenderDX8\\RenderDX8", "(350) RenderDX8"},  // one separator: the part after it
      {"Alone.cpp", "(350) Alone.cpp"},
      {"", "(350) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    KorvelException* e = KorvelException::Create("M", "T", c.path, 350);
    EXPECT_STREQ(e->location(), c.expected);
    e->Release();
  }
}

TEST(KorvelException, VeryLongPathIsCutToTheLocationField) {
  std::string longName(400, 'a');
  KorvelException* e = KorvelException::Create("M", "T", longName.c_str(), 7);
  EXPECT_EQ(std::string(e->location()).size(), 255u);
  EXPECT_EQ(std::string(e->location()).substr(0, 4), "(7) ");
  e->Release();
}

TEST(KorvelException, ReportShowsMethodLocationAndMessageUnderItsCaption) {
  std::string caption, text;
  platform::MessageBoxKind kind = platform::kMessageInfo;
  int boxes = 0;
  platform::SetMessageBoxSink(
      [&](const std::string& c, const std::string& t, platform::MessageBoxKind k) {
        caption = c;
        text = t;
        kind = k;
        ++boxes;
      });
  IException* thrown = nullptr;
  try {
    throw static_cast<IException*>(
        KorvelException::Create("Render::Start", "Cannot go on", "src\\gfx\\Start.cpp", 12));
  } catch (IException* e) {
    thrown = e;
  }
  ASSERT_NE(thrown, nullptr);
  ReportAndRelease(thrown);
  platform::SetMessageBoxSink(nullptr);

  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, "Software Exception");
  EXPECT_EQ(kind, platform::kMessageWarning);
  const size_t method = text.find("Method:");
  const size_t locate = text.find("Locate:");
  const size_t message = text.find("Message:");
  ASSERT_NE(method, std::string::npos);
  ASSERT_NE(locate, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(method, locate);
  EXPECT_LT(locate, message);
  EXPECT_NE(text.find("Render::Start", method), std::string::npos);
  EXPECT_NE(text.find("(12) gfx\\Start.cpp", locate), std::string::npos);
  EXPECT_NE(text.find("Cannot go on", message), std::string::npos);
}

}  // namespace
