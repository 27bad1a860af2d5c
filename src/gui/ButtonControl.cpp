/*
 * Shows one of four state images and reports clicks, entering and leaving to the controller.
 * Pointer events and commands 20 and 21 pick the image through Show, and apart from OnPress they
 * leave a running down animation alone. A click made during that animation is held in
 * clickPending_ and reported by the first Draw after it ends, so such clicks depend on Draw being
 * called. The images share one quad, built from the first loaded one, whose size also becomes the
 * control's.
 */
#include "gui/ButtonControl.h"

#include "gui/Controller.h"
#include "platform/AsciiCase.h"

namespace {

// The order must match the state constants, because the index found here is used directly for
// images_ and sounds_.
const char* const kStateNames[ButtonControl::kStates] = {"up", "down", "focus", "disabled"};

// -1 for a name that is no state.
int StateOf(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < ButtonControl::kStates; ++i) {
    if (platform::EqualNoCase(name, kStateNames[i])) return i;
  }
  return -1;
}

}  // namespace

ButtonControl::ButtonControl(int x, int y, int width, int height, int id, Controller* controller)
    : Control(x, y, width, height, id, controller) {}

void ButtonControl::Load(XmlElement element, const char* folder) {
  for (XmlElement child = element.FirstChild("image"); child; child = child.Next("image")) {
    const int state = StateOf(ElementAttribute(child, "type"));
    const char* src = ElementAttribute(child, "src");
    if (state >= 0 && src != nullptr) images_[state].Load(src, folder);
  }
  for (XmlElement child = element.FirstChild("sound"); child; child = child.Next("sound")) {
    const int state = StateOf(ElementAttribute(child, "type"));
    if (state < 0) continue;
    // Starts from -1, which PlayStateSound takes as no sound.
    int sound = -1;
    ReadIntAttribute(child, "id", sound);
    sounds_[state] = sound;
  }
  FitFirstImage();
}

void ButtonControl::LoadStateImage(int state, const char* file, const char* folder) {
  images_[state].Load(file, folder);
  FitFirstImage();
}

void ButtonControl::FitFirstImage() {
  if (GuiImage* first = FirstLoaded()) {
    width = first->Width();
    height = first->Height();
    right = left + width;
    bottom = top + height;
  }
}

int ButtonControl::Command(int code, int /*a*/, intptr_t /*b*/) {
  // Code 20 enables and 21 disables; repeating either does nothing. The flag changes even during
  // the down animation, when the picture is left as it is.
  if (code == 20 && !enabled) {
    enabled = true;
    if (!DownPlaying()) Show(kUp, true);
  } else if (code == 21 && enabled) {
    enabled = false;
    if (!DownPlaying()) Show(kDisabled, true);
  }
  return 0;
}

void ButtonControl::Activate() {
  for (GuiImage& image : images_) image.Realize();
  Relayout();
  clickPending_ = false;
  enabled = true;
  if (!DownPlaying()) {
    Show(kUp, true);
  } else {
    current_ = nullptr;
  }
}

void ButtonControl::Deactivate() {
  for (GuiImage& image : images_) image.Release();
}

void ButtonControl::Relayout() {
  if (GuiImage* first = FirstLoaded()) first->BuildQuad(left, top, quad_);
}

void ButtonControl::Draw() {
  if (clickPending_ && !DownPlaying()) {
    // Cleared before the report, so one click is reported once even if the controller's reply
    // leads to another Draw.
    clickPending_ = false;
    Report(0);
  }
  if (current_ != nullptr) current_->Draw(quad_);
}

void ButtonControl::OnPress() {
  // Played once rather than looped, because DownPlaying has to turn false before a held click can
  // be reported.
  Show(kDown, false);
  PlayStateSound(kDown);
}

void ButtonControl::Reserved8() {
  if (!DownPlaying()) Show(kUp, false);
}

void ButtonControl::OnClick() {
  if (DownPlaying()) {
    clickPending_ = true;
    return;
  }
  // Falls back to the up image, since Show would leave nothing to draw for a state with no image.
  Show(images_[kFocus].IsLoaded() ? kFocus : kUp, true);
  Report(0);
}

void ButtonControl::OnMouseEnter() {
  // Without a focus image the current picture stays; the sound and the report follow either way.
  if (images_[kFocus].IsLoaded() && !DownPlaying()) Show(kFocus, true);
  PlayStateSound(kFocus);
  Report(1);
}

void ButtonControl::OnMouseLeave() {
  if (!DownPlaying()) Show(kUp, true);
  Report(2);
}

GuiImage* ButtonControl::FirstLoaded() {
  for (GuiImage& image : images_) {
    if (image.IsLoaded()) return &image;
  }
  return nullptr;
}

bool ButtonControl::DownPlaying() const { return images_[kDown].IsPlaying(); }

void ButtonControl::Show(int state, bool loop) {
  GuiImage& image = images_[state];
  if (!image.IsLoaded()) {
    // Draw skips a null current_, so a state without an image makes the button invisible.
    current_ = nullptr;
    return;
  }
  current_ = &image;
  image.Play(loop, false);
}

void ButtonControl::PlayStateSound(int state) {
  if (sounds_[state] != -1 && controller != nullptr) controller->PlaySound(sounds_[state]);
}

void ButtonControl::Report(int value) {
  if (controller != nullptr) controller->OnCommand(id, value);
}

Control* MakeButtonControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ButtonControl(x, y, width, height, id, controller);
}
