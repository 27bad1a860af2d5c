#pragma once
// The program's one renderer, published by the shell from its creation in start-up to its
// release in shut-down.

class RenderDx8;

extern RenderDx8* g_renderer;
