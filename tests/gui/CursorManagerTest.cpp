// The cursor manager: the cursor list, the hotspot and the drag image placed on the
// pointer, and nothing drawn while the mouse is inactive.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../graphics/ImageTestKit.h"
#include "TempDir.h"
#include "gui/CursorManager.h"

namespace {

// Draws go to a recording renderer, so a test passes the pointer's position to Draw and reads the
// result from the vertices in gfx_.draws. SetUp writes two pictures of different sizes, Load puts
// a cursor list beside them and builds a new manager over it, and LastCorner tells where a
// picture's first corner landed.
class CursorTest : public RecordingRendererTest {
 protected:
  void SetUp() override {
    RecordingRendererTest::SetUp();
    folder_ = std::make_unique<DataFolder>(data_.Path());
    data_.Write("cur/a.kim", SolidKim(32, 32, 0, 0, 255));
    data_.Write("cur/b.kim", SolidKim(16, 8, 255, 0, 0));
  }
  // The manager goes first, because its images hold textures that must be released while the base
  // fixture's renderer still stands.
  void TearDown() override {
    cursors_.reset();
    folder_.reset();
    RecordingRendererTest::TearDown();
  }
  bool Load(const std::string& list) {
    data_.Write("cur/list.xml", list);
    cursors_ = std::make_unique<CursorManager>();
    return cursors_->Load("cur\\list.xml");
  }
  // The first vertex of draw `index`, the last without one.
  std::pair<float, float> LastCorner(int index = -1) {
    // An index of -1 needs at least one recorded draw, since size() - 1 wraps round on an empty
    // list. The copy below relies on x and y being the first two floats of a vertex.
    const auto& v = gfx_.draws[index < 0 ? gfx_.draws.size() - 1 : index].vertices;
    float xy[2] = {};
    std::memcpy(xy, v.data(), sizeof(xy));
    return {xy[0], xy[1]};
  }

  TempDir data_;
  std::unique_ptr<DataFolder> folder_;
  std::unique_ptr<CursorManager> cursors_;
};

TEST_F(CursorTest, TheListLoadsItsCursorsWithTheirHotspots) {
  ASSERT_TRUE(Load("<cursors><cursor hotspot=\"3,4\" image=\"a.kim\"/>"
                   "<other/><cursor hotspot=\"7\" image=\"b.kim\"/></cursors>"));
  EXPECT_EQ(g_cursorManager, cursors_.get());
  EXPECT_STREQ(cursors_->Folder(), "cur\\");
  ASSERT_EQ(cursors_->CursorCount(), 2);
  EXPECT_EQ(cursors_->CurrentIndex(), 0);
  EXPECT_EQ(cursors_->HotspotX(0), 3);
  EXPECT_EQ(cursors_->HotspotY(0), 4);
  EXPECT_EQ(cursors_->HotspotX(1), 0) << "a hotspot without comma stays at the corner";
  EXPECT_EQ(cursors_->HotspotY(1), 0);
  ASSERT_NE(cursors_->CursorImage(1), nullptr);
  EXPECT_EQ(cursors_->CursorImage(1)->Width(), 16);
  EXPECT_NE(cursors_->CursorImage(1)->TileTexture(0), nullptr);
  EXPECT_EQ(cursors_->CursorImage(1)->TileBitmap(0), nullptr) << "uploaded, Bitmaps dropped";

  cursors_->Draw(100, 100);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  // The hotspot is subtracted from the pointer: 100 - 3 and 100 - 4.
  EXPECT_EQ(LastCorner(), std::make_pair(97.0f, 96.0f));
  cursors_->SetCursor(1);
  cursors_->SetCursor(7);  // outside the list: kept
  EXPECT_EQ(cursors_->CurrentIndex(), 1);
  cursors_->Draw(100, 100);
  EXPECT_EQ(LastCorner(), std::make_pair(100.0f, 100.0f));
  EXPECT_EQ(gfx_.draws.back().vertexCount, 4);
}

TEST_F(CursorTest, ADragImageIsCentredOnThePointerUntilCleared) {
  ASSERT_TRUE(Load("<cursors><cursor hotspot=\"3,4\" image=\"a.kim\"/></cursors>"));
  std::string bytes = SolidKim(65, 40, 0, 255, 0);
  TextStream stream(bytes);
  TiledImage item;
  ASSERT_TRUE(item.Read(stream));
  item.Upload(true);
  cursors_->SetDragImage(&item);
  cursors_->Draw(200, 300);
  ASSERT_EQ(gfx_.draws.size(), 4u) << "tiles of 64 + 1 by 32 + 8";
  // Half the size is taken in whole pixels: 200 - 65 / 2 is 200 - 32, and 300 - 40 / 2 is 280. The
  // count of four also shows that the cursor itself is not drawn along with the drag image.
  EXPECT_EQ(LastCorner(0), std::make_pair(168.0f, 280.0f));
  // While the mouse is inactive nothing is drawn, drag image or not.
  const size_t draws = gfx_.draws.size();
  cursors_->mouseActive = false;
  cursors_->Draw(200, 300);
  EXPECT_EQ(gfx_.draws.size(), draws);
  cursors_->SetMouseActive(true);
  cursors_->SetDragImage(nullptr);
  cursors_->Draw(200, 300);
  EXPECT_EQ(LastCorner(), std::make_pair(197.0f, 296.0f));
  // The drag image stays the test's own: the manager only borrowed the pointer, so the test frees
  // the item.
  cursors_.reset();
  item.Free();
}

TEST_F(CursorTest, AListWithoutCursorsDrawsNoneAndABadListIsRefused) {
  // A list without cursors still loads, so drawing must cope with having no current cursor.
  ASSERT_TRUE(Load("<cursors/>"));
  EXPECT_EQ(cursors_->CursorCount(), 0);
  cursors_->SetCursor(0);
  cursors_->Draw(10, 10);
  EXPECT_TRUE(gfx_.draws.empty());
  EXPECT_FALSE(Load("<cursors><cursor"));
  CursorManager other;
  EXPECT_FALSE(other.Load("cur\\missing.xml"));
  // The newest manager is the global one even though its Load failed.
  EXPECT_EQ(g_cursorManager, &other);
}

}  // namespace
