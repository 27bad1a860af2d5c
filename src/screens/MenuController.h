#pragma once
// What the menu controllers share: a table of their controls' names, the sound bank their
// widgets play from, and the small ways they reach their screen.

#include <cstdint>
#include <initializer_list>

#include "gui/Controller.h"
#include "gui/ScreenServices.h"
#include "gui/ScreenSounds.h"

struct ControlName {
  const char* name;
  int id;
};

class MenuController : public Controller {
 public:
  // The row of the exact name, else -1.
  int GetControlId(const char* name) override;
  void PlaySound(int index) override { bank_.Play(index); }

 protected:
  MenuController(const ControlName* names, int count) : names_(names), nameCount_(count) {}

  // The bank emptied and filled from the interface sound folder, index by index.
  void FillBank(std::initializer_list<const char*> files);
  void ReleaseBank() { bank_.ReleaseAll(); }
  ScreenSounds& Bank() { return bank_; }

  // Command `code` with value `a` to control `id`; the control's answer, 0 without a screen.
  int Send(int id, int code, int a = 0, intptr_t b = 0);
  // Widgets take 20 for their enabled look and 21 for the disabled one.
  void SetEnabledLook(int id, bool enabled) { Send(id, enabled ? 20 : 21); }
  void Push(const char* screen);
  void Pop();

 private:
  const ControlName* names_;
  int nameCount_;
  ScreenSounds bank_;
};

// The codes and answers of the screen messages the menus exchange.
enum MenuMessage {
  kMenuAnswer = 17,  // a message box's answer: a 1 ok or 2 cancel, p the asker's tag
  kMenuBoxCaption = 18,
  kMenuBoxText = 19,
  kMenuBoxTag = 20,
};
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;

inline const void* TagPointer(int tag) {
  return reinterpret_cast<const void*>(static_cast<intptr_t>(tag));
}
inline int TagOf(const void* p) { return static_cast<int>(reinterpret_cast<intptr_t>(p)); }
