/*
 * Fills a light's record for the renderer and clears its slot there. The setters differ in the
 * type and the vector they write and share SetColours for the rest; nothing reaches the renderer
 * until the record goes to SetLight, as in LightSet::Apply.
 */
#include "graphics/Light.h"

#include "RenderDX8/RendererGlobal.h"

void Light::SetDirectional(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                           const ColorRgba& specularColor, const Vector3& travel, float att0,
                           float att1, float att2) {
  type = kDirectional;
  direction = travel;
  SetColours(ambientColor, diffuseColor, specularColor, att0, att1, att2);
}

void Light::SetPoint(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                     const ColorRgba& specularColor, const Vector3& at, float att0, float att1,
                     float att2) {
  type = kPoint;
  position = at;
  SetColours(ambientColor, diffuseColor, specularColor, att0, att1, att2);
}

void Light::SetColours(const ColorRgba& ambientColor, const ColorRgba& diffuseColor,
                       const ColorRgba& specularColor, float att0, float att1, float att2) {
  ambient = ambientColor;
  diffuse = diffuseColor;
  specular = specularColor;
  attenuation0 = att0;
  attenuation1 = att1;
  attenuation2 = att2;
}

// Goes by index, so index must already hold the slot the light was set into.
void Light::Disable() {
  if (g_renderer != nullptr) g_renderer->SetLight(index, nullptr);
}
