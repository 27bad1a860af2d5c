#pragma once
// One device light: the renderer's light record, handed to RenderDx8::SetLight as it stands,
// with the device slot it goes into and whether it casts projected shadows.

#include "RenderDX8/RenderDx8.h"
#include "core/Math.h"
#include "core/MemoryManager.h"

class Light : public EngineObject, public LightRecord {
 public:
  static constexpr int kPoint = 1;
  static constexpr int kSpot = 2;
  static constexpr int kDirectional = 3;

  // Fill every colour, the direction or position and the attenuations; the rest stays.
  void SetDirectional(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                      const ColorRgba& specularColor, const Vector3& travel, float att0, float att1,
                      float att2);
  void SetPoint(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                const ColorRgba& specularColor, const Vector3& at, float att0, float att1,
                float att2);
  // Switches the light's slot off on the renderer.
  void Disable();

  int index = 0;  // device slot 0 .. 7
  bool shadow = false;

 private:
  void SetColours(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                  const ColorRgba& specularColor, float att0, float att1, float att2);
};
