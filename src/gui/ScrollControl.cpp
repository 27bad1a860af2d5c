/*
 * Implements a vertical scroll bar: optional buttons at both ends step the position by one, and a
 * thumb can be dragged along the track between them. Position, range and size come from the screen
 * file, commands, button clicks and drags, and each of these changes is followed by LayoutThumb,
 * which rebuilds the rectangle that is drawn and hit-tested. Clicks and drags are reported to the
 * controller; changes made by command are not.
 */
#include "gui/ScrollControl.h"

#include <algorithm>
#include <cstring>

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "core/CopyCut.h"
#include "gui/TextMesh.h"
#include "gui/WidgetColor.h"
#include "platform/AsciiCase.h"

namespace {

// In pixels; keeps the thumb large enough to grab when the range is very long.
constexpr float kMinThumb = 10.0f;

}  // namespace

ScrollControl::ScrollControl(int x, int y, int width, int height, int id, Controller* controller)
    : ContainerControl(x, y, width, height, id, controller) {}

void ScrollControl::Load(XmlElement element, const char* folder) {
  CopyCut(folder_, sizeof folder_, folder != nullptr ? folder : "");
  const char* upFile = nullptr;
  const char* downFile = nullptr;
  for (XmlElement child = element.FirstChild(); child; child = child.Next()) {
    const char* name = child.Name();
    if (std::strcmp(name, "up") == 0) {
      upFile = ElementAttribute(child, "src");
      ReadIntAttribute(child, "height", upHeight_);
    } else if (std::strcmp(name, "down") == 0) {
      downFile = ElementAttribute(child, "src");
      ReadIntAttribute(child, "height", downHeight_);
    } else if (std::strcmp(name, "properties") == 0) {
      ReadIntAttribute(child, "min", min_);
      ReadIntAttribute(child, "max", max_);
      ReadIntAttribute(child, "pos", pos_);
      ReadIntAttribute(child, "size", size_);
      if (const char* hide = ElementAttribute(child, "autohide")) {
        autohide_ = platform::EqualNoCase(hide, "true");
      }
      ReadRgba(child, color_);
    }
  }
  // The buttons are made after the loop because the lower one's position needs downHeight_,
  // whatever order the children come in. Ids 1 and 2 are the ones OnCommand tests.
  if (upFile != nullptr) CreateSystemButton(1, 1, 1, upFile);
  if (downFile != nullptr) CreateSystemButton(1, height - downHeight_ - 1, 2, downFile);
  LayoutThumb();
}

int ScrollControl::Command(int code, int a, intptr_t b) {
  switch (code) {
    case 30:
      pos_ = static_cast<int>(b);
      break;
    case 31:
      return pos_;
    case 32:
      min_ = a;
      max_ = static_cast<int>(b);
      break;
    case 33:
      size_ = static_cast<int>(b);
      break;
    default:
      return 0;
  }
  // Reached by the codes that change a value; the query and unknown codes have already returned.
  LayoutThumb();
  return 0;
}

void ScrollControl::DrawSelf() {
  // Nothing needs scrolling when the size covers the range, as with min 0, max 10 and size 10.
  if (autohide_ && size_ >= max_ - min_) return;
  if (g_renderer == nullptr) return;
  g_renderer->SetTexture(nullptr);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  g_renderer->Draw(kPrimTriangleFan, thumb_, 4);
}

void ScrollControl::MouseDownSelf(int /*x*/, int y) {
  const float local = static_cast<float>(y);
  // The y given is local to the control while the thumb's corners include its top, so top is
  // subtracted. Corner 0 holds the upper edge and corner 2 the lower.
  if (local >= thumb_[0].y - static_cast<float>(top) &&
      local <= thumb_[2].y - static_cast<float>(top)) {
    dragging_ = true;
    dragStartY_ = y;
    dragStartPos_ = pos_;
  }
}

void ScrollControl::MouseDragSelf(int /*x*/, int y) {
  // A track of no length gives the drag nothing to measure against.
  if (!dragging_ || max_ - size_ - min_ <= 0 || TrackLength() <= 0) return;
  // Movement is measured from where the drag began, so rounding does not build up between events.
  // With min 0, max 100, size 20 and a track of 200, a pixel is worth 0.5: dragging 30 pixels down
  // from position 10 gives 25. The highest position is 80, and the test above ensures that this
  // limit lies over min_.
  const float perPixel = static_cast<float>(max_ - min_) / static_cast<float>(TrackLength());
  const int moved = static_cast<int>(perPixel * static_cast<float>(y - dragStartY_)) + dragStartPos_;
  pos_ = std::clamp(moved, min_, max_ - size_);
  Report();
  LayoutThumb();
}

void ScrollControl::MouseUpSelf(int /*x*/, int /*y*/) { dragging_ = false; }

void ScrollControl::OnCommand(int childId, int value) {
  if (value != 0) return;
  if (childId == 1 && pos_ > min_) {
    --pos_;
    Report();
  } else if (childId == 2 && pos_ < max_ - size_) {
    ++pos_;
    Report();
  }
  LayoutThumb();
}

int ScrollControl::OnMessage(int code, int a, const void* p) {
  // The pointer argument carries the command's number itself and is not dereferenced.
  return Command(code, a, reinterpret_cast<intptr_t>(p));
}

void ScrollControl::LayoutThumb() {
  const float trackX = static_cast<float>(left + 1);
  const float trackY = static_cast<float>(top + upHeight_ + 2);
  const float trackWidth = static_cast<float>(width - 2);
  const float trackLength = static_cast<float>(TrackLength());
  const int range = max_ - min_;
  float length = trackLength;
  float offset = 0.0f;
  // When everything fits, the thumb fills the track. Otherwise range 100, size 20 and track 200
  // give a length of 40, and position 40 lies 40 / 80 of the way along the free 160 pixels, at
  // offset 80. The test also keeps the divisor range - size_ above zero.
  if (size_ < range) {
    length = std::max(static_cast<float>(size_) / static_cast<float>(range) * trackLength,
                      kMinThumb);
    // Measured from min, and kept within the track whatever pos was set to.
    offset = static_cast<float>(pos_ - min_) / static_cast<float>(range - size_) *
             (trackLength - length);
    // The minimum length can exceed a short track and make the free space negative; the inner max
    // keeps the upper bound from falling below the lower, which std::clamp requires.
    offset = std::clamp(offset, 0.0f, std::max(trackLength - length, 0.0f));
  }
  const uint32_t color = TextColor(color_[0], color_[1], color_[2], color_[3]);
  const float thumbTop = trackY + offset;
  const float thumbBottom = thumbTop + length;
  // The corners run around the rectangle from the top left, the order the triangle fan needs.
  thumb_[0] = {trackX, thumbTop, 0.0f, color};
  thumb_[1] = {trackX + trackWidth, thumbTop, 0.0f, color};
  thumb_[2] = {trackX + trackWidth, thumbBottom, 0.0f, color};
  thumb_[3] = {trackX, thumbBottom, 0.0f, color};
}

void ScrollControl::Report() {
  if (controller != nullptr) controller->OnCommand(id, pos_);
}

Control* MakeScrollControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new ScrollControl(x, y, width, height, id, controller);
}
