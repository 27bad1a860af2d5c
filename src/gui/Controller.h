#pragma once
// The behaviour of one screen: the screen feeds it its open, close, frame and drawing events,
// the keys and the mouse; its widgets report to it; game code and other screens send it
// numbered screen messages. Every operation has a default, so a controller replaces only what
// its screen needs. The defaults live here, so nodes that lend a controller to a screen can
// derive from it without the rest of the GUI.

#include "core/RefObject.h"
#include "core/Xml.h"

class ScreenServices;

class Controller : public RefObject {
 public:
  Controller() = default;
  ~Controller() override = default;

  // After the screen's controls were activated; nobody looks at the answer.
  virtual bool OnOpen() { return true; }
  // After the screen's controls were deactivated.
  virtual void OnClose() {}
  // Asked while the screen file is read, before the screen was ever opened; names compare
  // exactly, and a name the controller does not know is -1.
  virtual int GetControlId(const char* /*name*/) { return -1; }
  // A widget's report: value 0 a click, 1 the pointer entered, 2 it left, 3 a right click, or
  // the kind's own value.
  virtual void OnCommand(int /*controlId*/, int /*value*/) {}
  virtual void Reserved5(int, int, int, int, int) {}
  // Screen coordinates, after the controls had the move.
  virtual void OnMouseMove(int /*x*/, int /*y*/) {}
  // A Windows virtual-key code, after the focused control had it.
  virtual void OnKey(int /*virtualKey*/) {}
  virtual void Reserved8(int) {}
  // After hotkeys and the focused control.
  virtual void OnChar(int /*ch*/) {}
  // Once a frame while the screen is current, or stacked under a transparent current one.
  virtual void Update() {}
  // After the screen's controls were drawn.
  virtual void DrawOverlay() {}
  virtual bool Reserved12() { return true; }
  // True for controllers a node lends to a screen: the screen then never releases them.
  virtual bool IsExternallyOwned() { return false; }
  // A screen message; it may arrive while the screen is closed.
  virtual int OnMessage(int /*code*/, int /*a*/, const void* /*p*/) { return 0; }
  // The sound index a widget's screen file gives.
  virtual void PlaySound(int /*index*/) {}
  // The screen file's "properties" element, handed over while the file is read.
  virtual void LoadProperties(XmlElement /*properties*/) {}

  ScreenServices* Host() const { return host_; }
  void SetHost(ScreenServices* host) { host_ = host; }

 private:
  ScreenServices* host_ = nullptr;
};
