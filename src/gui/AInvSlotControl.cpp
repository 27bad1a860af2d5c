/*
 * Draws an inventory slot in layers and passes pointer events on to the controller as numbered
 * reports. Activate clears the picture, so command 0 has to follow each opening; both go through
 * Relayout, which places the quads that Draw uses. The action icon is shared through a file-level
 * pointer and a user count, and active_ keeps each slot's share of that count at one. Pointer
 * moves are stored in GUI coordinates, from which the tooltip is placed when it is drawn.
 */
#include "gui/AInvSlotControl.h"

#include "RenderDX8/RenderDx8.h"
#include "RenderDX8/RendererGlobal.h"
#include "graphics/TiledImage.h"
#include "gui/Controller.h"
#include "gui/Font.h"
#include "gui/FontManager.h"

namespace {

TiledImage* g_actionIcon = nullptr;
int g_iconUsers = 0;

// The box reaches this far beyond the pointer, and the text a further margin.
constexpr int kBoxOffset = 16;
constexpr int kBoxPadding = 8;
constexpr int kTextOffset = 20;

}  // namespace

AInvSlotControl::AInvSlotControl(int x, int y, int width, int height, int id,
                                 Controller* controller)
    : Control(x, y, width, height, id, controller) {}

AInvSlotControl::~AInvSlotControl() {
  // A slot deleted while its screen is open still lets go of the icon.
  if (active_) Deactivate();
}

const TiledImage* AInvSlotControl::SharedIcon() { return g_actionIcon; }

int AInvSlotControl::IconUsers() { return g_iconUsers; }

int AInvSlotControl::Command(int code, int a, intptr_t b) {
  if (code == 0) {
    overlay_ = a != 0;
    item_ = reinterpret_cast<TiledImage*>(b);
    if (item_ != nullptr) Relayout();
  } else if (code == 1) {
    const char* text = reinterpret_cast<const char*>(b);
    tooltip_ = text != nullptr ? text : "";
    // For empty text the mesh keeps its old contents, which stay hidden because Draw tests
    // tooltip_ itself.
    if (!tooltip_.empty())
      tooltipMesh_.SetText(tooltip_.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
  }
  return 0;
}

void AInvSlotControl::Activate() {
  item_ = nullptr;
  hover_ = false;
  tooltipMesh_.SetFont(kTooltipFont);
  // A slot opened twice without closing counts once.
  if (!active_) {
    if (g_iconUsers == 0) {
      g_actionIcon = new TiledImage;
      g_actionIcon->Load(kIconPath);
      g_actionIcon->Upload(true);
    }
    ++g_iconUsers;
    active_ = true;
  }
  Relayout();
}

void AInvSlotControl::Deactivate() {
  // A slot that is not open returns here, so closing it twice, or closing and then destroying it,
  // takes only one user off the count. With two slots open the count goes 2, 1, 0, and the second
  // close frees the icon.
  if (!active_) return;
  active_ = false;
  if (--g_iconUsers == 0) {
    g_actionIcon->Free();
    delete g_actionIcon;
    g_actionIcon = nullptr;
  }
}

void AInvSlotControl::Relayout() {
  if (g_actionIcon != nullptr) {
    overlayQuad_.BuildFromImage(*g_actionIcon, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // Subtracting the icon's size puts it flush in the corner: with right at 100 and an icon 16
    // wide, its left edge is at 84.
    overlayQuad_.MoveTo(static_cast<float>(right - g_actionIcon->Width()),
                        static_cast<float>(bottom - g_actionIcon->Height()), 0.0f);
  }
  if (item_ == nullptr) return;
  itemQuad_.BuildFromImage(*item_, false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
  itemQuad_.MoveTo(static_cast<float>(left), static_cast<float>(top), 0.0f);
}

void AInvSlotControl::Draw() {
  if (item_ == nullptr) return;
  item_->Draw(itemQuad_);
  if (overlay_ && g_actionIcon != nullptr) g_actionIcon->Draw(overlayQuad_);
  if (hover_ && !tooltip_.empty()) DrawTooltip();
}

void AInvSlotControl::DrawTooltip() {
  Font* font = LoadedFont(kTooltipFont);
  if (font == nullptr || g_renderer == nullptr) return;
  // With the pointer at (100, 50) and text 40 wide and 12 high, the box runs from (116, 66) to
  // (164, 86) and the text starts at (120, 70), leaving 4 pixels on every side.
  const float w = static_cast<float>(font->TextWidth(tooltip_.c_str()));
  const float h = static_cast<float>(font->GlyphForByte(' ').height);
  const float x0 = static_cast<float>(pointerX_ + kBoxOffset);
  const float y0 = static_cast<float>(pointerY_ + kBoxOffset);
  const float x1 = x0 + w + kBoxPadding;
  const float y1 = y0 + h + kBoxPadding;
  const uint32_t black = g_renderer->MakeColor(0, 0, 0, 128);
  const BoxVertex box[4] = {
      {x0, y0, 0.0f, black}, {x1, y0, 0.0f, black}, {x0, y1, 0.0f, black}, {x1, y1, 0.0f, black}};
  g_renderer->SetRenderState(kStateAlphaBlend, 1);
  g_renderer->SetBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
  // With no texture set, the box is filled by its vertex colour alone.
  g_renderer->SetTexture(nullptr);
  g_renderer->SetVertexFormat(kVertexPosition | kVertexDiffuse);
  g_renderer->Draw(kPrimTriangleStrip, box, 4);
  tooltipMesh_.MoveTo(static_cast<float>(pointerX_ + kTextOffset),
                      static_cast<float>(pointerY_ + kTextOffset));
  tooltipMesh_.Draw();
}

void AInvSlotControl::OnClick() { Report(0); }

void AInvSlotControl::OnRightClick() { Report(3); }

void AInvSlotControl::OnMouseEnter() {
  hover_ = true;
  Report(1);
}

void AInvSlotControl::OnMouseLeave() {
  hover_ = false;
  Report(2);
}

void AInvSlotControl::OnMouseMove(int x, int y) {
  // Events give positions relative to the slot; adding left and top makes them GUI coordinates, as
  // DrawTooltip needs.
  pointerX_ = left + x;
  pointerY_ = top + y;
}

void AInvSlotControl::OnMouseDrag(int x, int y) { OnMouseMove(x, y); }

void AInvSlotControl::Report(int value) {
  if (controller != nullptr) controller->OnCommand(id, value);
}

Control* MakeAInvSlotControl(int x, int y, int width, int height, int id, Controller* controller) {
  return new AInvSlotControl(x, y, width, height, id, controller);
}
