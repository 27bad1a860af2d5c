// Narrations on scripted sounds: which Play starts a sound, the subtitle shown with it and
// hidden when it ends or is replaced, the texts of the subtitles file, and the save block.

#include <gtest/gtest.h>

#include <string>

#include "SinkStream.h"
#include "SubtitleRecorder.h"
#include "TextStream.h"
#include "WorldTestKit.h"
#include "world/NarrationList.h"

namespace {

// The length of tone4410.mp3, which Play reports as 4410 / 44100 = 0.1 seconds; tone8820.mp3 lasts
// two of these. Tests that wait for an end pass 2000 frames more, to be clear of it.
constexpr int kFrames = 4410;  // a tenth of a second

// Sets up a list of four narrations over scripted sounds, which move on when a test calls Pass.
// The recorder notes each subtitle shown or hidden, and Take returns those notes and empties them,
// so each Take covers what happened since the one before.
class Narrations : public GameFolderTest {
 protected:
  // The base goes first, because the game folder that WriteData fills has to exist.
  void SetUp() override {
    GameFolderTest::SetUp();
    sounds_ = new ScriptedSounds(dir_.File("VORN.ini"));
    game_ = new SubtitleRecorder;
    // The tests use the indexes that follow from this order: 0 Desk, 1 Shelf, 2 Quiet, 3 Lost.
    // Quiet has no single attribute and no subtitle, and the sound file of Lost does not exist.
    WriteData("level_03/narrations.xml",
              "<narrations>"
              "<narration name=\"Desk\" file=\"tone4410.mp3\" single=\"true\"/>"
              "<narration name=\"Shelf\" file=\"tone4410.mp3\" single=\"false\"/>"
              "<narration name=\"Quiet\" file=\"tone8820.mp3\"/>"
              "<narration name=\"Lost\" file=\"missing.mp3\"/>"
              "<other name=\"Skipped\" file=\"tone4410.mp3\"/>"
              "</narrations>");
    // "desk" differs from the narration's name in letter case, and "Nobody" belongs to no
    // narration.
    WriteData("level_03/Narration/narration_de.xml",
              "<subtitles>"
              "<subtitle name=\"desk\" text=\"Ein @Tisch@^zweite Zeile\"/>"
              "<subtitle name=\"Shelf\" text=\"Ein Regal\"/>"
              "<subtitle name=\"Lost\" text=\"Verloren\"/>"
              "<subtitle name=\"Nobody\" text=\"Niemand\"/>"
              "</subtitles>");
    list_ = new NarrationList;
    // Load comes before LoadSubtitles, since the texts are attached to narrations already in the
    // list.
    list_->Load("narrations.xml", "level_03");
    list_->LoadSubtitles("de");
  }
  void TearDown() override {
    // The list goes first, while the sounds and the recorder it works with still exist.
    delete list_;
    delete game_;
    delete sounds_;
    GameFolderTest::TearDown();
  }

  ScriptedSounds* sounds_ = nullptr;
  SubtitleRecorder* game_ = nullptr;
  // Held by pointer so that a test can delete it in the middle of a sound; with the pointer then
  // null, the delete in TearDown does nothing.
  NarrationList* list_ = nullptr;
};

TEST_F(Narrations, TheFileGivesNarrationsAndTheSubtitlesTheirTexts) {
  ASSERT_EQ(list_->Count(), 4);
  EXPECT_STREQ(list_->At(0).name, "Desk");
  EXPECT_TRUE(list_->At(0).single);
  EXPECT_FALSE(list_->At(1).single);
  EXPECT_FALSE(list_->At(2).single);
  EXPECT_EQ(list_->Find("DESK"), &list_->At(0));
  EXPECT_EQ(list_->Find("Skipped"), nullptr);
  // Each @ becomes the byte 0x94 and ^ becomes a line break.
  EXPECT_EQ(list_->At(0).subtitle, "Ein \x94Tisch\x94\nzweite Zeile");
  EXPECT_FALSE(list_->At(2).hasSubtitle);
  // Loading subtitles replaces all earlier texts, and NONE, in capitals too, stands for no texts
  // at all.
  list_->LoadSubtitles("NONE");
  EXPECT_FALSE(list_->At(0).hasSubtitle);
  EXPECT_EQ(list_->At(0).subtitle, "");
  // The texts are brought back first, so that their absence below is the work of the missing "fr"
  // file.
  list_->LoadSubtitles("de");
  list_->LoadSubtitles("fr");  // no such file: none left
  EXPECT_FALSE(list_->At(1).hasSubtitle);
}

TEST_F(Narrations, ASingleNarrationPlaysOnceEvenForcedARepeatableOneAlways) {
  // Play returns the sound's length in seconds, or 0 when it starts nothing.
  EXPECT_NEAR(list_->Play("desk", false), 0.1f, 1e-3);
  EXPECT_EQ(game_->Take(), "show:Ein \x94Tisch\x94\nzweite Zeile");
  EXPECT_TRUE(list_->IsPlaying());
  sounds_->Pass(kFrames + 2000);
  EXPECT_FALSE(list_->IsPlaying());
  EXPECT_EQ(game_->Take(), "hide");
  EXPECT_TRUE(list_->At(0).played);
  // Desk is single and already played, which force does not override. Nobody has a text in the
  // subtitles file but no narration, so it cannot start either.
  EXPECT_EQ(list_->Play("Desk", true), 0.0f);
  EXPECT_EQ(list_->Play("Nobody", true), 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(list_->Play("Shelf", false), 0.1f, 1e-3);
    sounds_->Pass(kFrames + 2000);
    EXPECT_TRUE(list_->At(1).played);
  }
  // The two refused calls have left no show or hide before these.
  EXPECT_EQ(game_->Take(), "show:Ein Regal | hide | show:Ein Regal | hide | show:Ein Regal | hide");
}

TEST_F(Narrations, WhileOnePlaysAnotherNeedsForceAndThenReplacesIt) {
  ASSERT_GT(list_->Play("Shelf", false), 0.0f);
  SoundChannel* first = list_->Channel();
  // A refused call leaves everything as it was: the same channel goes on, and Quiet does not count
  // as played.
  EXPECT_EQ(list_->Play("Quiet", false), 0.0f);
  EXPECT_EQ(list_->Channel(), first);
  EXPECT_TRUE(list_->IsPlaying());
  EXPECT_FALSE(list_->At(2).played);
  EXPECT_NEAR(list_->Play("Quiet", true), 0.2f, 1e-3);
  EXPECT_TRUE(list_->IsPlaying());
  // The new narration has no line of its own: the old one goes at once, and the old sound's
  // notification, cancelled with it, never comes.
  EXPECT_EQ(game_->Take(), "show:Ein Regal | hide");
  // 2 * 4410 + 2000 = 10820 frames go past the end of both sounds. Quiet showed no line, so its
  // end hides none.
  sounds_->Pass(2 * kFrames + 2000);
  EXPECT_FALSE(list_->IsPlaying());
  EXPECT_EQ(game_->Take(), "");
}

TEST_F(Narrations, ALineReplacedByOneThatCannotOpenIsHiddenAndNothingIsPlayed) {
  ASSERT_GT(list_->Play("Shelf", false), 0.0f);
  // The old narration is ended before the new sound is known to open, so a failed replacement
  // leaves silence and not the old sound.
  EXPECT_EQ(list_->Play("Lost", true), 0.0f);
  EXPECT_EQ(list_->Channel(), nullptr);
  EXPECT_FALSE(list_->IsPlaying());
  EXPECT_FALSE(list_->At(3).played);
  EXPECT_EQ(game_->Take(), "show:Ein Regal | hide");
  // With nothing shown, a missing sound shows and hides nothing.
  EXPECT_EQ(list_->Play("Lost", false), 0.0f);
  EXPECT_EQ(game_->Take(), "");
}

TEST_F(Narrations, StopPlayingKeepsTheChannelStopClosesItAndBothEndTheLine) {
  ASSERT_GT(list_->Play("Shelf", false), 0.0f);
  SoundChannel* channel = list_->Channel();
  list_->StopPlaying();
  EXPECT_EQ(list_->Channel(), channel);
  EXPECT_FALSE(list_->IsPlaying());
  // 16 frames are far less than the sound's 4410, so the hide comes from the stop and not from the
  // sound running out.
  sounds_->Pass(16);
  EXPECT_EQ(game_->Take(), "show:Ein Regal | hide");
  ASSERT_GT(list_->Play("Shelf", false), 0.0f);
  list_->Stop();
  EXPECT_EQ(list_->Channel(), nullptr);
  // Read without a Pass in between: Stop has hidden the line by the time it returns.
  EXPECT_EQ(game_->Take(), "show:Ein Regal | hide");
  sounds_->Pass(kFrames + 2000);
  EXPECT_EQ(game_->Take(), "");
}

TEST_F(Narrations, AListDeletedWhileItsNotificationIsPendingIsNeverTold) {
  ASSERT_GT(list_->Play("Shelf", false), 0.0f);
  delete list_;
  list_ = nullptr;
  sounds_->Pass(kFrames + 2000);
  // Neither the deletion nor the time at which the sound would have ended brings a hide.
  EXPECT_EQ(game_->Take(), "show:Ein Regal");
}

// The block is a 4-byte count with the low byte first, then for each narration a 2-byte length
// that includes the NUL, the name with its NUL, and one byte for the played flag. Desk takes 2 + 5
// + 1 = 8 bytes.
TEST_F(Narrations, TheSaveBlockHoldsEachNameWithItsNulAndFlag) {
  list_->At(1).played = true;
  SinkStream out;
  ASSERT_TRUE(list_->Save(out));
  // The lengths are given because the bytes contain NULs, at which a plain string literal would
  // end.
  const std::string expected = std::string("\x04\0\0\0", 4) + std::string("\x05\0Desk\0\0", 8) +
                               std::string("\x06\0Shelf\0\x01", 9) +
                               std::string("\x06\0Quiet\0\0", 9) + std::string("\x05\0Lost\0\0", 8);
  EXPECT_EQ(out.bytes, expected);

  // Cleared first, so that the flag found set afterwards must have come from the block.
  list_->ResetPlayed();
  EXPECT_FALSE(list_->At(1).played);
  TextStream back(expected);
  ASSERT_TRUE(list_->LoadState(back));
  EXPECT_TRUE(list_->At(1).played);
  EXPECT_FALSE(list_->At(0).played);
}

TEST_F(Narrations, ABadSaveBlockChangesNothingAndUnknownNamesArePassedOver) {
  list_->At(0).played = true;
  // Three records: a name that no narration has, Shelf in lower case, and an empty name of length
  // 1, which is its NUL alone. The first and last are skipped without failing the block.
  const std::string unknownThenShelf =
      std::string("\x03\0\0\0", 4) + std::string("\x06\0Gone!\0\x01", 9) +
      std::string("\x06\0shelf\0\x01", 9) + std::string("\x01\0\0\x01", 4);
  TextStream good(unknownThenShelf);
  ASSERT_TRUE(list_->LoadState(good));
  EXPECT_TRUE(list_->At(1).played);
  EXPECT_TRUE(list_->At(0).played);  // not in the block: kept

  struct Case {
    const char* what;
    std::string bytes;
  };
  // 100 letters and the NUL make 101 bytes, one more than a name may take; 0x65 in the case below
  // is that length.
  std::string longName(101, 'a');
  longName.back() = '\0';
  // Several cases start with a whole record that differs from the current state: Desk with flag 0,
  // or Quiet with flag 1. If records were applied as they are read, the checks below would see it,
  // so the block has to be read to its end before any flag changes.
  const Case cases[] = {
      {"no count", std::string("\x01\0", 2)},
      {"a count past the bytes", std::string("\x02\0\0\0", 4) + std::string("\x05\0Desk\0\0", 8)},
      {"a huge count", std::string("\xFF\xFF\xFF\xFF", 4) + std::string("\x05\0Desk\0\0", 8)},
      {"a name length 0", std::string("\x01\0\0\0", 4) + std::string("\0\0\0\0\0", 5)},
      {"a name over 100", std::string("\x01\0\0\0", 4) + std::string("\x65\0", 2) + longName + "\x01"},
      {"a name without its NUL", std::string("\x01\0\0\0", 4) + std::string("\x04\0Desk\0", 7)},
      {"cut in a name", std::string("\x01\0\0\0", 4) + std::string("\x05\0De", 4)},
      {"cut before a flag",
       std::string("\x02\0\0\0", 4) + std::string("\x06\0Quiet\0\x01", 9) + std::string("\x05\0Desk\0", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextStream bad(c.bytes);
    EXPECT_FALSE(list_->LoadState(bad));
    EXPECT_TRUE(list_->At(0).played);
    EXPECT_TRUE(list_->At(1).played);
    EXPECT_FALSE(list_->At(2).played);
  }
}

TEST_F(Narrations, AMissingNarrationsFileLeavesALevelWithoutNarrations) {
  NarrationList empty;
  empty.Load("nothing.xml", "level_03");
  // The subtitles file does exist here; without narrations its texts have nowhere to go.
  empty.LoadSubtitles("de");
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.Play("Desk", true), 0.0f);
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
