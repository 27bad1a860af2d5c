/*
 * Checks how a KorvelException builds its location text and how ReportAndRelease shows it to the
 * user. With a message box sink installed the report goes to the sink; without one it opens the
 * real report window. Each exception comes from Create and is given up once, through Release or
 * ReportAndRelease. The window test needs a second thread to act as the user, because
 * ReportAndRelease does not return until the report has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "core/KorvelException.h"
#include "platform/MessageBox.h"
#include "platform/ReportWindow.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace {

TEST(KorvelException, LocationIsTheLineAndTheLastTwoPathComponents) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // Both slashes count as separators and are kept as written. With two or more, the text after the
  // second-last one remains, so "src\\core/Mixed.cpp" gives "core/Mixed.cpp"; with none, the whole
  // string is used.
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
  // The limit covers the prefix too: "(7) " takes 4 characters, which leaves room for 251 of the
  // 400 letters. The cut falls at the end, so the line number survives.
  EXPECT_EQ(std::string(e->location()).size(), 255u);
  EXPECT_EQ(std::string(e->location()).substr(0, 4), "(7) ");
  e->Release();
}

TEST(KorvelException, ReportWithASinkIsABoxWithTheFinishButton) {
  std::string caption, text, button;
  // Starts as a different kind from the expected one, so the check passes only if the sink was
  // given the warning kind.
  platform::MessageBoxKind kind = platform::kMessageInfo;
  int boxes = 0;
  platform::SetMessageBoxSink([&](const std::string& c, const std::string& t,
                                  platform::MessageBoxKind k, const std::string& b) {
    caption = c;
    text = t;
    kind = k;
    button = b;
    ++boxes;
  });
  IException* thrown = nullptr;
  try {
    // What is thrown is a pointer typed as the interface the handler names. Only the pointer is
    // copied, so the object outlives the catch block and can be reported after it.
    throw static_cast<IException*>(
        KorvelException::Create("Render::Start", "Cannot go on", "src\\gfx\\Start.cpp", 12));
  } catch (IException* e) {
    thrown = e;
  }
  ASSERT_NE(thrown, nullptr);
  ReportAndRelease(thrown);
  // The sink holds references to this test's locals, so it must be removed before they go out of
  // scope. Removing it also lets later reports reach the real window.
  platform::SetMessageBoxSink(nullptr);

  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(caption, "Exception");
  EXPECT_EQ(button, "Finish");
  EXPECT_EQ(kind, platform::kMessageWarning);
  const size_t heading = text.find("Software Exception");
  const size_t method = text.find("Method:");
  const size_t locate = text.find("Locate:");
  const size_t message = text.find("Message:");
  ASSERT_EQ(heading, 0u) << text;
  ASSERT_NE(method, std::string::npos);
  ASSERT_NE(locate, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(method, locate);
  EXPECT_LT(locate, message);
  // Each value is searched for from its own label onward, so a value printed ahead of its label is
  // not found.
  EXPECT_NE(text.find("Render::Start", method), std::string::npos);
  EXPECT_NE(text.find("(12) gfx\\Start.cpp", locate), std::string::npos);
  EXPECT_NE(text.find("Cannot go on", message), std::string::npos);
}

// The real window on the virtual X server, driven from beside it as a user would: a click
// beside the button changes nothing, then the button or the close box ends the report.
struct Ending {
  const char* name;
  bool byButton;
  // GoogleTest calls this to print the parameter by name; without it, it would fall back to
  // dumping the struct's bytes.
  friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

class ReportWindow : public ::testing::TestWithParam<Ending> {};

TEST_P(ReportWindow, ShowsExceptionAtItsSizeUntilFinishOrClose) {
  if (!platform::VideoAvailable()) GTEST_SKIP() << "no display";
  std::atomic<bool> shown{false}, stayedOpen{false}, ended{false};
  // These plain variables are written by the user thread and read here only after join, which
  // orders the reads after the writes.
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
  std::thread user([&] {
    using Clock = std::chrono::steady_clock;
    // Polls every 10 ms until the window reaches the wanted state or the limit passes, then
    // reports the state it finds, so a timeout comes back as false.
    const auto waitFor = [](bool wanted, std::chrono::milliseconds limit) {
      const auto until = Clock::now() + limit;
      while (platform::ReportWindowShown() != wanted && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return platform::ReportWindowShown() == wanted;
    };
    // If no window appears within ten seconds the thread ends with shown still false, and the
    // assertion after the join reports it.
    if (!waitFor(true, std::chrono::seconds(10))) return;
    shown = true;
    platform::GetReportWindowPlacement(&x, &y, &width, &height, &title);
    platform::PushReportWindowClick(200, 80);
    // Gives the window time to act on the click; reading the state at once could miss a wrong
    // close.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stayedOpen = platform::ReportWindowShown();
    if (GetParam().byButton) {
      // The click lands at (333, 22), on the button, unlike the earlier one at (200, 80).
      platform::PushReportWindowClick(292 + 41, 10 + 12);
    } else {
      platform::PushReportWindowClose();
    }
    ended = waitFor(false, std::chrono::seconds(5));
    // Whatever went wrong, the test itself must not wait forever.
    while (!ended && platform::ReportWindowShown()) {
      // Closing the window here does not set ended, so a report that needed this loop still fails
      // the last check.
      platform::PushReportWindowClose();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  try {
    throw static_cast<IException*>(
        KorvelException::Create("Render::Start", "Cannot go on", "src/gfx/Start.cpp", 12));
  } catch (IException* e) {
    ReportAndRelease(e);
  }
  // The join must come before any fatal assertion: those return from the test, and destroying a
  // thread that is still joinable terminates the program.
  user.join();
  ASSERT_TRUE(shown) << "no report window appeared";
  EXPECT_EQ(title, "Exception");
  EXPECT_EQ(width, 384);
  EXPECT_EQ(height, 94);
  // Centred on the work area (without a desktop, the whole screen); the caption above the
  // client area moves it down a little.
  EXPECT_NEAR(x + width / 2, platform::GetSystemMetric(platform::kSmCxScreen) / 2, 1);
  EXPECT_NEAR(y + height / 2, platform::GetSystemMetric(platform::kSmCyScreen) / 2,
              platform::GetSystemMetric(platform::kSmCyCaption));
  EXPECT_TRUE(stayedOpen) << "a click beside the button ended the report";
  EXPECT_TRUE(ended);
}

// The last argument names each run after its ending, so a failure shows FinishButton or CloseBox
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Endings, ReportWindow,
                         ::testing::Values(Ending{"FinishButton", true}, Ending{"CloseBox", false}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
