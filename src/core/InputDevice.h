#pragma once
// The game's only view of the mouse and keyboard: the pointer and the key and button states
// are polled when asked; typed characters and the editing keys collect in a queue that the
// screens drain once per frame. Main thread only.

#include "core/MemoryManager.h"
#include "platform/InputEvents.h"

// Keys are Windows virtual-key codes (platform::vk); buttons are the keys 1 (left), 2 (right)
// and 4 (middle). The defaults do nothing, so a test can stand in for only what it needs.
class InputDevice : public EngineObject {
 public:
  virtual ~InputDevice() = default;
  // The pointer in the 800 x 600 client frame; outside it while a button drags beyond it.
  virtual void GetMousePos(int& x, int& y) {
    x = 0;
    y = 0;
  }
  virtual void SetMousePos(int /*x*/, int /*y*/) {}
  // The same test as IsKeyDown.
  virtual bool IsButtonDown(int /*virtualKey*/) { return false; }
  // True when the key is down now or was pressed since the last query of it, so a press and
  // release inside one frame is still seen once. Every key reads as up while the window is
  // inactive.
  virtual bool IsKeyDown(int /*virtualKey*/) { return false; }
  // Enabling also empties the queue; while disabled, typed characters are lost.
  virtual void EnableCharQueue(bool /*enable*/) {}
  // Codes 0 .. 255 are characters (Windows-1252); a code above 254 is a key, the virtual key
  // plus 255 (End, Home, the arrows, Select, Print, Execute, Print Screen, Insert, Delete).
  virtual bool PopChar(int& /*code*/) { return false; }
  virtual void PushChar(int /*code*/) {}
};

// The input device of the game window, fed with its window messages through InputWindowProc.
class WinInputDevice : public InputDevice {
 public:
  // The queue holds at most this many codes.
  static constexpr int kQueueCapacity = 254;

  // Active, queue disabled; becomes the device that InputWindowProc serves.
  WinInputDevice();
  ~WinInputDevice() override;

  void GetMousePos(int& x, int& y) override;
  void SetMousePos(int x, int y) override;
  bool IsButtonDown(int virtualKey) override;
  bool IsKeyDown(int virtualKey) override;
  void EnableCharQueue(bool enable) override;
  bool PopChar(int& code) override;
  void PushChar(int code) override;

  // Takes one message of the game window, the way a hook in front of its window procedure
  // would see it.
  void HandleMessage(const platform::InputEvent& message);
  bool IsActive() const { return active_; }

 private:
  static constexpr int kRingSize = 255;
  static constexpr int kKeyCount = 256;

  void SetKey(int virtualKey, bool down);
  void SetPointer(const platform::InputEvent& message);

  bool active_ = true;
  bool queueEnabled_ = false;
  int queue_[kRingSize] = {};
  int readIndex_ = 0;
  int writeIndex_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
  bool keyDown_[kKeyCount] = {};
  bool pressedSinceQuery_[kKeyCount] = {};
};

// The one input device of the game window, from start-up to shut-down.
extern InputDevice* g_inputDevice;

// Makes the game window's input device and publishes it; null when that fails.
InputDevice* CreateInput();
void DestroyInput();

// Hands one window message to the device being served; the caller passes every message on to
// its own handling afterwards, whatever the device made of it.
void InputWindowProc(const platform::InputEvent& message);
