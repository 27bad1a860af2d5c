#pragma once
// The warm spot of light that follows the pointer on the menu screens, fading in while the
// pointer is over a button and out when it leaves. Every spot light shares one texture, held
// while at least one of them is started (the options screen opens over the main menu, and both
// have one).

#include "core/MemoryManager.h"
#include "core/Stopwatch.h"

class TextureDx8;

class MenuSpotLight : public EngineObject {
 public:
  static constexpr const char* kTexturePath = "system\\fx\\spot.jpg";
  static constexpr int kSize = 90;  // pixels, centred on the pointer

  MenuSpotLight() = default;
  // A spot light destroyed while started still gives up its hold on the shared texture.
  ~MenuSpotLight() { Stop(); }
  MenuSpotLight(const MenuSpotLight&) = delete;
  MenuSpotLight& operator=(const MenuSpotLight&) = delete;

  // Off and dark; the first spot light started loads the shared texture.
  void Start();
  // The last spot light stopped releases the shared texture.
  void Stop();
  // The buttons' report values: 1 (the pointer entered) lights it, anything else dims it.
  void SetOn(int value);
  // One frame: the level moves towards on or off by the seconds since the last frame, so a
  // full fade takes one second; nothing is drawn while off and dark.
  void Draw();

  bool IsStarted() const { return started_; }
  bool IsOn() const { return on_; }
  float Level() const { return level_; }

  // The shared texture (null while no spot light is started, or when the file is missing).
  static TextureDx8* SharedTexture();
  static int StartedCount();

 private:
  Stopwatch frameTimer_;
  bool on_ = false;
  float level_ = 0.0f;
  bool started_ = false;
};
