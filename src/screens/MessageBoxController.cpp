/*
 * Fills a message box from the messages it receives and reports the button clicked. Caption, text
 * and tag arrive separately through OnMessage. A click goes from OnCommand to Answer, which passes
 * the stored tag back so that the asking screen can tell its questions apart.
 */
#include "screens/MessageBoxController.h"

namespace {

const ControlName kNames[] = {
    {"caption", MessageBoxController::kCaption},
    {"message", MessageBoxController::kMessage},
    {"ok", MessageBoxController::kOk},
    {"cancel", MessageBoxController::kCancel},
};

// Statictext: command 0 sets the text, 4 centres its lines vertically.
constexpr int kSetText = 0;
constexpr int kCentreVertically = 4;

}  // namespace

MessageBoxController::MessageBoxController()
    : MenuController(kNames, static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) {}

bool MessageBoxController::OnOpen() {
  FillBank({"mouse_over.mp3", "on_click.mp3"});
  return true;
}

void MessageBoxController::OnClose() { ReleaseBank(); }

int MessageBoxController::OnMessage(int code, int a, const void* p) {
  switch (code) {
    case kMenuBoxCaption:
      Send(kCaption, kSetText, 0, reinterpret_cast<intptr_t>(p));
      break;
    case kMenuBoxText:
      Send(kMessage, kSetText, 0, reinterpret_cast<intptr_t>(p));
      // The text goes first, so that the centring sees the new lines.
      Send(kMessage, kCentreVertically);
      break;
    case kMenuBoxTag:
      // The game hands the tag over as the message's number, with no pointer.
      tag_ = a;
      break;
    default:
      break;
  }
  return 0;
}

void MessageBoxController::OnCommand(int id, int value) {
  if (value != 0) return;
  if (id == kOk) {
    Answer(kAnswerOk);
  } else if (id == kCancel) {
    Answer(kAnswerCancel);
  }
}

void MessageBoxController::Answer(int answer) {
  if (Host() == nullptr) return;
  // Sent before Pop, while the asking screen is still the one beneath the box. An OK to tag 1
  // travels as 17, 1 and the pointer value 1.
  Host()->MessageToPreviousScreen(kMenuAnswer, answer, TagPointer(tag_));
  Pop();
}
