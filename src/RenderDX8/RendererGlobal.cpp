/*
 * Defines the shared renderer pointer, which is null until it is set elsewhere.
 */
#include "RenderDX8/RendererGlobal.h"

RenderDx8* g_renderer = nullptr;
