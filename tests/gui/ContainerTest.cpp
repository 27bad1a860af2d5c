// The container control: its array of children, routing over the three coordinate spaces, and
// its answers as its children's controller.

#include <gtest/gtest.h>

#include "GuiTestKit.h"
#include "gui/ContainerControl.h"

namespace {

// Notes its own hooks as "box:<hook>".
class ProbeContainer : public ContainerControl {
 public:
  using ContainerControl::ContainerControl;
  void ActivateSelf() override { Note("box:activate"); }
  void DeactivateSelf() override { Note("box:deactivate"); }
  void DrawSelf() override { Note("box:draw"); }
  void MouseMoveSelf(int x, int y) override { Note(At("move", x, y)); }
  void MouseDragSelf(int x, int y) override { Note(At("drag", x, y)); }
  void MouseDownSelf(int x, int y) override { Note(At("down", x, y)); }
  void MouseUpSelf(int x, int y) override { Note(At("up", x, y)); }

 private:
  static std::string At(const char* what, int x, int y) {
    return std::string("box:") + what + " " + std::to_string(x) + "," + std::to_string(y);
  }
};

class Container : public ::testing::Test {
 protected:
  void SetUp() override { CallLog().clear(); }

  // A container at (100, 100) of 200 x 200 holding children 1 at (110, 110) and 2 at
  // (150, 110), 20 x 20 each.
  ProbeContainer* MakeBox() {
    auto* box = new ProbeContainer(100, 100, 200, 200, 9, nullptr);
    box->AddChild(new ProbeControl(110, 110, 20, 20, 1, box));
    box->AddChild(new ProbeControl(150, 110, 20, 20, 2, box));
    return box;
  }
};

TEST_F(Container, ChildrenGetTheirOwnCoordinatesAndSeeOnlyClicks) {
  ProbeContainer* box = MakeBox();
  box->Activate();
  box->OnMouseMove(15, 15);   // over child 1
  box->OnMouseMove(70, 30);   // over child 2, on its right edge
  box->OnMouseDown(70, 30);
  box->OnMouseDrag(90, 90);
  box->OnMouseUp(70, 30);     // a release in place clicks, whichever button it was
  box->OnMouseUp(15, 15);     // a release without a press moves the hover, no click
  box->OnMouseMove(150, 150);  // over no child
  EXPECT_EQ(CallLog(),
            (Log{"1:activate", "2:activate", "box:activate", "box:move 15,15", "1:enter",
                 "1:move 5,5", "box:move 70,30", "1:leave", "2:enter", "2:move 20,20",
                 "box:down 70,30", "2:press", "2:down 20,20", "box:drag 90,90", "2:drag 40,80",
                 "box:up 70,30", "2:click", "2:up 20,20", "box:up 15,15", "2:leave", "1:enter",
                 "1:up 5,5", "box:move 150,150", "1:leave"}));
  EXPECT_EQ(box->HoveredChild(), nullptr);
  // Reports come back to the container; as a controller it answers with the defaults, and a
  // move it is told about is its own.
  Controller* listener = box;
  EXPECT_TRUE(listener->OnOpen());
  EXPECT_EQ(listener->GetControlId("c1"), -1);
  EXPECT_EQ(listener->OnMessage(1, 2, nullptr), 0);
  EXPECT_FALSE(listener->IsExternallyOwned());
  CallLog().clear();
  listener->OnMouseMove(15, 15);
  EXPECT_EQ(CallLog(), (Log{"box:move 15,15", "1:enter", "1:move 5,5"}));
  EXPECT_EQ(box->SendToChild(2, 1, 2, 3), 105);
  EXPECT_EQ(box->SendToChild(7, 1, 2, 3), 0);
  listener->Release();  // releasing the listener deletes the container
}

TEST_F(Container, HiddenChildrenAreDrawnButNeverHit) {
  ProbeContainer* box = MakeBox();
  box->ChildById(2)->visible = false;
  box->ChildById(1)->enabled = false;
  EXPECT_EQ(box->ChildAt(160, 120), nullptr);
  EXPECT_EQ(box->ChildAt(120, 120), nullptr);
  box->ChildById(1)->enabled = true;
  EXPECT_EQ(box->ChildAt(130, 130), box->ChildById(1)) << "edges are inside";
  EXPECT_EQ(box->ChildAt(131, 130), nullptr);
  // The draw goes to every child; ProbeControl draws nothing without a renderer, so the hooks
  // show the order.
  CallLog().clear();
  box->Draw();
  box->Deactivate();
  EXPECT_EQ(CallLog(), (Log{"box:draw", "1:deactivate", "2:deactivate", "box:deactivate"}));
  delete box;
}

TEST_F(Container, TheEleventhChildGrowsTheArrayByTenKeepingTheFirstTen) {
  ContainerControl box(0, 0, 100, 100, 1, nullptr);
  Control* children[11];
  for (int i = 0; i < 11; ++i) {
    children[i] = new Control(i, 0, 1, 1, 100 + i, &box);
    ASSERT_TRUE(box.AddChild(children[i]));
    EXPECT_EQ(box.ChildCapacity(), i < 10 ? 10 : 20);
  }
  ASSERT_EQ(box.ChildCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(box.Child(i), children[i]) << i;
  EXPECT_EQ(box.ChildById(110), children[10]);
  EXPECT_EQ(box.ChildAt(5, 0), children[5]);
  EXPECT_EQ(box.ChildAt(6, 1), children[6]) << "the later of two children sharing an edge";
}

}  // namespace
