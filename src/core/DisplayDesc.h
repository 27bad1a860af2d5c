#pragma once
// The display the program asks the renderer for: the first fields of the configuration, handed
// to the renderer unchanged. It sits below the renderer so that the renderer can take it.

struct DisplayDesc {
  int bitsPerPixel = 0;      // 0 means windowed; full screen uses the configured full depth
  bool depthBuffer = true;   // always wanted
  int depthBits = 16;
  int stencilBits = 0;
  int width = 800;
  int height = 600;
  int refreshRate = 0;       // Hz; 0 takes the adapter's default
  int multisample = 0;       // 0, or 2 to 16 samples
};
