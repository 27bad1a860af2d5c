#pragma once
// A one-line text field edited byte by byte: typed characters go in at the caret (upper-cased
// when asked), backspace and the End, Home, Left, Right and Delete keys edit it, and only the
// part around the caret that fits the width is shown. A password field shows "*" for every
// byte and takes no keys. Command 11 sets the text (b points to it), 12 copies it into the
// buffer b of a bytes plus the terminator, 10 makes it unfocusable. It reports nothing.

#include <cstdint>
#include <string>

#include "gui/Control.h"
#include "gui/TextMesh.h"

class EditControl : public Control {
 public:
  static constexpr int kDefaultLength = 256;

  EditControl(int x, int y, int width, int height, int id, Controller* controller);

  void Load(XmlElement element, const char* folder) override;
  int Command(int code, int a, intptr_t b) override;
  void Draw() override;
  void OnChar(int ch) override;
  void OnKey(int virtualKey) override;
  void SetFocus() override { focused_ = true; }
  void KillFocus() override { focused_ = false; }

  const std::string& Text() const { return text_; }
  int MaxLength() const { return maxLength_; }
  int Caret() const { return caret_; }
  int ShownStart() const { return shownStart_; }
  int ShownEnd() const { return shownEnd_; }
  const TextMesh& Mesh() const { return mesh_; }
  // The caret line's two ends.
  float CaretX() const { return caretLine_[0].x; }

 private:
  struct LineVertex {
    float x, y, z;
    uint32_t color;
  };

  void Layout();

  std::string text_;
  std::string mask_;
  int maxLength_ = kDefaultLength;
  int caret_ = 0;
  int shownStart_ = 0;
  int shownEnd_ = 0;
  TextMesh mesh_;
  int font_ = 0;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  LineVertex caretLine_[2] = {};
  bool focused_ = false;
  bool upper_ = false;
  bool password_ = false;
};

Control* MakeEditControl(int x, int y, int width, int height, int id, Controller* controller);
