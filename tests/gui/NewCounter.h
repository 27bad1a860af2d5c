#pragma once
// The GUI test program replaces the global operator new with one that counts its calls, so
// that a test can show a stretch of code allocates nothing.

long GlobalNewCalls();
