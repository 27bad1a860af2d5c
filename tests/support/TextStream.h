#pragma once
// The text readers' tests call the in-memory stream by what it holds for them.

#include "MemoryStream.h"

using TextStream = MemoryStream;
