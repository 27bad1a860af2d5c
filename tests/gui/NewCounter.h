#pragma once
// The GUI test program replaces the global operator new with one that counts its calls, so
// that a test can show a stretch of code allocates nothing. Sanitizer builds keep the
// sanitizer's own operator new, which the libraries of the GL driver pair with its delete:
// there nothing is counted.

bool CountingNewCalls();
long GlobalNewCalls();
