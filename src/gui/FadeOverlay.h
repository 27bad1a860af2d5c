#pragma once
// The black quad over the whole 800 x 600 interface that every screen fade draws, and the
// blending the interface's translucent quads share.

#include <cstdint>

// Draws the interface black at the given opacity: above 1 counts as 1, below 0 (or not a
// number) as 0. The quad is made on the first call and kept for the program's life.
void DrawFadeOverlay(float alpha);

// Alpha blending on, source alpha over inverse source alpha, and the vertex format of the
// quad that follows.
void BeginTranslucentQuad(uint32_t vertexFormat);
