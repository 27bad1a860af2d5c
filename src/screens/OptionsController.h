#pragma once
// The options screen ("options" and "options_mac"): the three volumes, subtitles, the display
// (full screen or a window, colour depth, anti-aliasing), the transition speed and the
// difficulty. The option widgets show the configuration when the screen opens and are read
// back when the player applies; cancel stores nothing.

#include <bitset>
#include <cstdint>

#include "gui/MenuSpotLight.h"
#include "screens/MenuController.h"

class OptionsController : public MenuController {
 public:
  enum Control {
    kSubtitle = 25,
    kNoise = 50,
    kMusic = 51,
    kSpeech = 52,
    kColor = 53,
    kAliasing = 56,
    kScreen = 57,
    kTransSpeed = 59,
    kLevel = 65,
    kApply = 68,
    kCancel = 70,
  };
  static constexpr int kVolumeSteps = 5;

  OptionsController();

  // Also notes which option widgets the screen file has: settings without one are not read
  // back on apply.
  int GetControlId(const char* name) override;
  bool OnOpen() override;
  void OnClose() override;
  void OnCommand(int id, int value) override;
  void DrawOverlay() override;

  // Reads the widgets into the configuration and the volumes, changes the display when its
  // settings changed, writes VORN.ini and closes the screen.
  void Apply();

  uint16_t MultisampleMask() const { return multisampleMask_; }
  const MenuSpotLight& SpotLight() const { return spotLight_; }

 private:
  bool Has(int id) const { return id >= 0 && id < kMaxId && present_[id]; }
  // The widget's selected position.
  int Position(int id) { return Send(id, 1); }
  void ApplyDisplay(bool& changed);
  void ChangeDisplay();

  static constexpr int kMaxId = 128;
  std::bitset<kMaxId> present_;
  MenuSpotLight spotLight_;
  uint16_t multisampleMask_ = 0;
};
