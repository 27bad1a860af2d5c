/*
 * Builds a scene's lights from XML and switches them on or off at the renderer. Load reads the
 * ambient colour, then passes dir and point children to AddDirectional and AddPoint, which own the
 * new Light through the lights array. Reading leaves the renderer alone: the lights take effect
 * when Apply(true) runs.
 */
#include "graphics/LightSet.h"

#include <cmath>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/Light.h"

namespace {

constexpr float kHalfTurn = 3.14159265f;

// A colour channel 0 .. 1 as a byte, rounded. Channels past 1 (an ambient times an intensity)
// are held at 255: MakeColor keeps only the low 8 bits, which would draw 1.2 darker than 0.2.
int RoundedChannel(float value) {
  // 0.5 becomes 127.5 and rounds to 128.
  const float scaled = std::round(value * 255.0f);
  if (!(scaled > 0.0f)) return 0;  // also NaN
  // The limit is tested before the cast, because converting a float too large for an int is
  // undefined.
  return scaled >= 255.0f ? 255 : static_cast<int>(scaled);
}

// color times intensity, alpha 0; the shadow flag.
ColorRgba ReadColour(XmlElement element, bool& shadow) {
  ColorRgba colour;
  ReadVec3Attribute(element, "color", colour.r, colour.g, colour.b);
  float intensity = 1.0f;
  ReadFloatAttribute(element, "intensity", intensity);
  colour.r *= intensity;
  colour.g *= intensity;
  colour.b *= intensity;
  colour.a = 0.0f;
  shadow = false;
  ReadBoolAttribute(element, "shadow", shadow);
  return colour;
}

ColorRgba Black() { return ColorRgba{0.0f, 0.0f, 0.0f, 0.0f}; }

}  // namespace

LightSet::~LightSet() {
  for (Light*& light : lights) {
    if (light == nullptr) continue;
    light->Disable();
    delete light;
    light = nullptr;
  }
}

void LightSet::Load(XmlElement element) {
  if (ReadVec3Attribute(element, "ambient", ambient.r, ambient.g, ambient.b)) ambient.a = 0.0f;
  float intensity = 1.0f;
  // Without an ambient attribute the intensity scales the colour the set already held.
  if (ReadFloatAttribute(element, "intensity", intensity)) {
    ambient.r *= intensity;
    ambient.g *= intensity;
    ambient.b *= intensity;
  }
  int slot = 0;
  // The slot advances for dir and point alone, so an unknown child between two lights leaves no
  // gap.
  for (XmlElement child = element.FirstChild(); child && slot < kMaxLights; child = child.Next()) {
    if (std::strcmp(child.Name(), "dir") == 0) {
      AddDirectional(child, slot++);
    } else if (std::strcmp(child.Name(), "point") == 0) {
      AddPoint(child, slot++);
    }
  }
}

void LightSet::AddDirectional(XmlElement element, int slot) {
  if (slot < 0 || slot >= kMaxLights) return;
  bool shadow = false;
  const ColorRgba colour = ReadColour(element, shadow);
  Vector3 travel;
  Quaternion q;
  if (ReadVec4Attribute(element, "rot", q.x, q.y, q.z, q.w)) {
    // For the identity rotation the half turn makes the first column (-1, 0, 0); negated below, it
    // gives travel along +x.
    QuaternionMultiplyInPlace(q, QuaternionFromAxisAngle(Vector3{0.0f, 1.0f, 0.0f}, kHalfTurn));
    const Matrix4 m = MatrixFromQuaternion(q);
    travel = Vector3{-m.At(0, 0), -m.At(1, 0), -m.At(2, 0)};
  } else {
    ReadVec3Attribute(element, "lnorm", travel.x, travel.y, travel.z);
  }
  Light* light = new Light;
  light->SetDirectional(Black(), colour, Black(), travel, 1.0f, 0.0f, 0.0f);
  light->index = slot;
  light->shadow = shadow;
  // Deleting a null pointer does nothing, so an empty slot needs no test. A light replaced here is
  // freed without a call to the renderer.
  delete lights[slot];
  lights[slot] = light;
}

void LightSet::AddPoint(XmlElement element, int slot) {
  if (slot < 0 || slot >= kMaxLights) return;
  bool shadow = false;
  const ColorRgba colour = ReadColour(element, shadow);
  Vector3 at;
  ReadVec3Attribute(element, "pos", at.x, at.y, at.z);
  Light* light = new Light;
  light->SetPoint(Black(), colour, Black(), at, 1.0f, 0.0f, 0.0f);
  ReadFloatAttribute(element, "range", light->range);
  light->index = slot;
  light->shadow = shadow;
  delete lights[slot];
  lights[slot] = light;
}

void LightSet::Apply(bool on) {
  if (g_renderer == nullptr) return;
  if (on) {
    g_renderer->SetRenderState(
        kStateAmbient, g_renderer->MakeColor(RoundedChannel(ambient.r), RoundedChannel(ambient.g),
                                             RoundedChannel(ambient.b), RoundedChannel(ambient.a)));
  }
  for (Light* light : lights) {
    if (light == nullptr) continue;
    // A null record switches the slot off; index was set to the array position when the light was
    // added.
    g_renderer->SetLight(light->index, on ? light : nullptr);
  }
}
