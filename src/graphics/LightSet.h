#pragma once
// The lighting of a scene: an ambient colour and up to eight lights, read from a lights
// element (a scene holds several and switches between them):
//
//   <lights ambient="0.3,0.3,0.3" intensity="1">
//     <dir color="1,0.9,0.7" intensity="0.8" lnorm="0.5,-0.8,0.3" shadow="true"/>
//     <dir rot="0,0.7071,0,0.7071"/>
//     <point color="0.3,0.4,1" pos="2,1,0" range="6"/>
//   </lights>
//
// A dir light with rot travels along the negated first column of the matrix of that quaternion
// turned a half turn about y (the identity travels along +x, a quarter turn about y along +z);
// otherwise along lnorm as written, not normalised; otherwise its direction is zero. Colours
// are multiplied by the intensity (1 when missing), alpha 0. A point light's range is kept but
// not honoured: it reaches every distance.

#include "core/Math.h"
#include "core/MemoryManager.h"
#include "core/Xml.h"

class Light;

class LightSet : public EngineObject {
 public:
  static constexpr int kMaxLights = 8;

  LightSet() = default;
  // Switches each light off on the renderer and frees it.
  ~LightSet();
  LightSet(const LightSet&) = delete;
  LightSet& operator=(const LightSet&) = delete;

  // Takes the ambient colour (alpha 0) and the dir and point children in file order into slots
  // 0, 1, ...; children past the eighth light and other children are skipped.
  void Load(XmlElement element);
  // Read one light into the slot (0 .. 7; others are ignored), replacing what it held.
  void AddDirectional(XmlElement element, int slot);
  void AddPoint(XmlElement element, int slot);
  // On: the ambient render state from the ambient colour (each channel times 255, rounded and
  // held to 0 .. 255), then every light into its slot. Off: every light's slot switched off,
  // the ambient state left alone. Slots the set leaves empty keep what the renderer had.
  void Apply(bool on);

  ColorRgba ambient;
  Light* lights[kMaxLights] = {};
};
