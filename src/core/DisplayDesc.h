#pragma once
// The display request: what the configuration asks of the renderer and what the renderer
// fills in when it looks for the nearest mode.

struct DisplayDesc {
  int bitsPerPixel = 0;  // 0 = windowed in the desktop's format
  bool depthBuffer = true;
  int depthBits = 16;
  int stencilBits = 0;
  int width = 800;
  int height = 600;
  int refreshRate = 0;      // Hz, 0 = adapter default
  int multisampleType = 0;  // 0 none, 2..16 samples
};
