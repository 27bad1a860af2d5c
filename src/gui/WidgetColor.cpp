/*
 * Widens the current colour to the 0 to 255 scale first, so components the text leaves out survive
 * the round trip.
 */
#include "gui/WidgetColor.h"

#include <cstdio>

void ReadRgba(XmlElement element, float color[4]) {
  const char* rgba = ElementAttribute(element, "rgba");
  if (rgba == nullptr) return;
  float c[4];
  for (int i = 0; i < 4; ++i) c[i] = color[i] * 255.0f;
  std::sscanf(rgba, "%f,%f,%f,%f", &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) color[i] = c[i] / 255.0f;
}
