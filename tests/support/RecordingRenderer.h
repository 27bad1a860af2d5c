#pragma once
// The renderer started on the recording graphics device the way the shell starts it: installed
// back end, "RenderDX8", the display set and the start-up states applied. The caller describes
// the device's modes and formats in gfx.config first.

#include <gtest/gtest.h>

#include "RenderDX8/RenderDx8.h"
#include "core/DisplayDesc.h"
#include "platform/RecordingGfx.h"

inline DisplayDesc RecordingDisplay(int bitsPerPixel = 32) {
  DisplayDesc desc;
  desc.bitsPerPixel = bitsPerPixel;
  return desc;
}

inline ::testing::AssertionResult StartRecordingRenderer(platform::RecordingGfx& gfx,
                                                         RenderDx8** renderer,
                                                         const DisplayDesc& desc) {
  gfx.Install();
  *renderer = nullptr;
  if (!CreateRenderer(renderer, "RenderDX8")) return ::testing::AssertionFailure() << "no renderer";
  if (!(*renderer)->Init(nullptr)) return ::testing::AssertionFailure() << "renderer init failed";
  if (!(*renderer)->SetDisplay(desc)) {
    return ::testing::AssertionFailure() << (*renderer)->GetLastErrorText();
  }
  SetStartupRenderStates(*renderer);
  return ::testing::AssertionSuccess();
}
