// SRT tracks: how many entries a file yields, the fixed time columns, the text line kept as
// its bytes, and which lines Update shows and clears as the clock passes them.

#include <gtest/gtest.h>

#include <string>

#include "SubtitleRecorder.h"
#include "WorldTestKit.h"
#include "world/SubtitleTrack.h"

namespace {

// A full entry is four lines: number, times, text and a blank one. With `blank` false it stops
// after the text, adding three line ends instead of four.
std::string Entry(int number, const std::string& times, const std::string& text,
                  const std::string& end = "\r\n", bool blank = true) {
  return std::to_string(number) + end + times + end + text + end + (blank ? end : "");
}

// Entry i runs from 1 + 2i to 2 + 2i seconds, and the count test computes its expected times from
// that spacing, so change both together.
const char* const kTimes[] = {"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000",
                              "00:00:05,000 --> 00:00:06,000"};

SubtitleTrack Parsed(const std::string& data) {
  SubtitleTrack track;
  track.Parse(data.data(), data.size());
  return track;
}

// The expected counts fit (line ends + 1) / 4, rounded down: eleven ends give 12 / 4 = 3, ten give
// 11 / 4 = 2, and the LF file with 4 + 3 = 7 gives 2.
TEST(SubtitleTrackFile, EntriesComeFromTheCountOfLineEnds) {
  struct Case {
    const char* what;
    std::string data;
    int entries;
  };
  const std::string two = Entry(1, kTimes[0], "One") + Entry(2, kTimes[1], "Two");
  const Case cases[] = {
      {"12 lines", two + Entry(3, kTimes[2], "Three"), 3},
      {"11 lines, the last entry without its blank line",
       two + Entry(3, kTimes[2], "Three", "\r\n", false), 3},
      {"10 line ends", two + "3\r\n" + kTimes[2] + "\r\n", 2},
      {"lone LFs", Entry(1, kTimes[0], "One", "\n") + Entry(2, kTimes[1], "Two", "\n", false), 2},
      {"empty", "", 0},
      {"no line end at all", "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SubtitleTrack track = Parsed(c.data);
    EXPECT_EQ(track.Count(), c.entries);
    // Parsing leaves the track active even when it yields no entries, as in the last two cases.
    EXPECT_TRUE(track.IsActive());
    for (int i = 0; i < track.Count(); ++i) {
      EXPECT_FLOAT_EQ(track.Entry(i).start, 1.0f + 2.0f * i);
      EXPECT_FLOAT_EQ(track.Entry(i).end, 2.0f + 2.0f * i);
    }
  }
}

TEST(SubtitleTrackFile, TimesAreReadFromFixedColumns) {
  struct Case {
    const char* line;
    float start;
    float end;
  };
  // The hour, minute, second and millisecond fields start at columns 0, 3, 6 and 9, and for the
  // end time at 17, 20, 23 and 26. A field of 5y0 reads as 5 milliseconds, giving 60 + 0.005; the
  // short line's 5 is also 5 milliseconds, not half a second, giving 7.005.
  const Case cases[] = {
      {"00:01:02,500 --> 00:01:05,250", 62.5f, 65.25f},
      {"01:00:00,001 --> 10:00:00,000", 3600.001f, 36000.0f},
      // Columns only: the separators are never looked at.
      {"00x01x02x500xxxxx00x01x05x250", 62.5f, 65.25f},
      // Letters read as 0, a field stops at its first non-digit.
      {"ab:01:0x,5y0 --> 00:zz:05,2-5", 60.005f, 5.002f},
      // Signs as the C library reads them.
      {"-1:00:00,000 --> 00:-1:00,-10", -3600.0f, -60.01f},
      // A short line: the missing columns read as 0.
      {"00:00:07,5", 7.005f, 0.0f},
      {"", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SubtitleTrack track = Parsed(Entry(1, c.line, "x"));
    ASSERT_EQ(track.Count(), 1);
    EXPECT_NEAR(track.Entry(0).start, c.start, 1e-3);
    EXPECT_NEAR(track.Entry(0).end, c.end, 1e-3);
  }
}

TEST(SubtitleTrackFile, TheTextLineKeepsItsBytesAndABomStaysInTheNumberLine) {
  struct Case {
    const char* what;
    std::string data;
    std::string text;
  };
  const Case cases[] = {
      {"BOM", "\xEF\xBB\xBF" + Entry(1, kTimes[0], "First"), "First"},
      {"two-byte UTF-8", Entry(1, kTimes[0], "Gr\xC3\xBC\xC3\x9F" "e"), "Gr\xC3\xBC\xC3\x9F" "e"},
      {"three-byte UTF-8", Entry(1, kTimes[0], "\xE2\x80\x9Equote\xE2\x80\x9C"),
       "\xE2\x80\x9Equote\xE2\x80\x9C"},
      {"a cut sequence", Entry(1, kTimes[0], "cut\xE2\x80"), "cut\xE2\x80"},
      {"CR LF", Entry(1, kTimes[0], "ends", "\r\n"), "ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SubtitleTrack track = Parsed(c.data);
    ASSERT_EQ(track.Count(), 1);
    EXPECT_EQ(track.Entry(0).text, c.text);
    EXPECT_FLOAT_EQ(track.Entry(0).start, 1.0f);
  }
}

TEST(SubtitleTrackFile, ASecondTextLineBreaksTheFourLineRhythm) {
  const std::string data = std::string("1\r\n") + kTimes[0] + "\r\nOne\r\nand more\r\n\r\n" +
                           "2\r\n" + kTimes[1] + "\r\nTwo\r\n\r\n";
  const SubtitleTrack track = Parsed(data);
  // 10 line ends: two entries; the second line of text passes for the first entry's blank
  // line, and the second entry starts one line early.
  ASSERT_EQ(track.Count(), 2);
  EXPECT_EQ(track.Entry(0).text, "One");
  // The line taken for the times holds just "2", which lands in the hour column: 2 * 3600 = 7200.
  // The real time line has slipped into the text.
  EXPECT_FLOAT_EQ(track.Entry(1).start, 7200.0f);
  EXPECT_EQ(track.Entry(1).text, kTimes[1]);
}

// game_ is built before SetUp and destroyed after TearDown, so g_game stays set for the whole test
// and what the track shows lands in its event list.
class SubtitleTrackPlay : public GameFolderTest {
 protected:
  SubtitleRecorder game_;
};

TEST_F(SubtitleTrackPlay, EachLineShowsOnceGapsShowNothingAndThePastClears) {
  SubtitleTrack track = Parsed(Entry(1, kTimes[0], "One") + Entry(2, kTimes[1], "Two"));
  struct Step {
    float time;
    const char* events;
  };
  // A line is due from its start time inclusive, and at exactly its end, 2.0, it is not yet
  // cleared. Clearing arrives as ShowSubtitle with an empty text, logged as "show:", not as
  // HideSubtitle.
  const Step steps[] = {
      {0.5f, ""},
      {1.0f, "show:One"},
      {1.5f, ""},
      {2.0f, ""},
      {2.5f, "show:"},  // the gap: the line goes, nothing new
      {2.9f, ""},
      {3.5f, "show:Two"},
      {3.6f, ""},
      {9.0f, "show:"},
      {10.0f, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.time);
    track.Update(s.time);
    EXPECT_EQ(game_.Take(), s.events);
  }
  EXPECT_FALSE(track.IsActive());
}

TEST_F(SubtitleTrackPlay, AJumpPastSeveralLinesClearsEachAndShowsTheDueOne) {
  SubtitleTrack track = Parsed(Entry(1, kTimes[0], "One") + Entry(2, kTimes[1], "Two") +
                               Entry(3, kTimes[2], "Three"));
  // 5.5 lies past the ends 2 and 4 and inside 5 to 6. One and Two were not shown, yet each gives
  // its own clearing call before Three appears.
  track.Update(5.5f);
  EXPECT_EQ(game_.Take(), "show: | show: | show:Three");
  EXPECT_TRUE(track.IsActive());
}

TEST_F(SubtitleTrackPlay, ClearThenAMissingFileLeavesAnEmptyInactiveTrack) {
  WriteData("level_03/Movie/a_en.srt", Entry(1, kTimes[0], "One") + Entry(2, kTimes[1], "Two"));
  SubtitleTrack track;
  EXPECT_FALSE(track.IsActive());
  ASSERT_TRUE(track.Load("level_03\\Movie\\a_en.srt"));
  track.Update(1.5f);
  EXPECT_EQ(game_.Take(), "show:One");
  track.Clear();
  EXPECT_FALSE(track.IsActive());
  EXPECT_EQ(track.Count(), 0);
  EXPECT_FALSE(track.Load("level_03\\Movie\\b_en.srt"));
  EXPECT_FALSE(track.IsActive());
  EXPECT_EQ(track.Count(), 0);
  EXPECT_EQ(track.Current(), 0);
  EXPECT_EQ(track.Shown(), -1);
  // Take was last called before Clear, so an empty result also shows that neither Clear nor the
  // failed Load sent anything to the game.
  track.Update(3.5f);
  EXPECT_EQ(game_.Take(), "");
  // A loaded track over one still showing a line starts from its first line again.
  ASSERT_TRUE(track.Load("level_03\\Movie\\a_en.srt"));
  track.Update(1.5f);
  // The failed Load drops the entries already loaded, so the update at 3.5, inside Two's time,
  // neither shows Two nor clears One.
  EXPECT_FALSE(track.Load("level_03\\Movie\\c_en.srt"));
  EXPECT_FALSE(track.IsActive());
  track.Update(3.5f);
  EXPECT_EQ(game_.Take(), "show:One");
}

}  // namespace
