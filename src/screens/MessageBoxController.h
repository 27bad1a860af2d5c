#pragma once
// The two message boxes, "msg_ok" and "msg_okcancel": the game puts them over the asking
// screen and gives them caption, text and the asker's tag; the answer goes back to the screen
// beneath with that tag, and the box closes.

#include "screens/MenuController.h"

class MessageBoxController : public MenuController {
 public:
  enum Control { kCaption = 310, kMessage = 311, kOk = 69, kCancel = 70 };

  MessageBoxController();

  bool OnOpen() override;
  void OnClose() override;
  void OnCommand(int id, int value) override;
  int OnMessage(int code, int a, const void* p) override;

  int Tag() const { return tag_; }

 private:
  void Answer(int answer);

  int tag_ = 0;
};
