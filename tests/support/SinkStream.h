#pragma once
// An engine Stream that keeps every byte written to it, for the writers' tests and fuzz
// targets that read back what was written: the engine's own, under the tests' name.

#include "core/StringSink.h"

using SinkStream = StringSink;
