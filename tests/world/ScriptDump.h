#pragma once
// A canonical text of parsed scripts, for tests that pin every record's code and fields: one
// line per record, "code keyword field=value ...", with the records of sub-lists and random
// branches below their block, indented by two spaces per level.

#include <string>

#include "world/ActionList.h"

std::string DumpActions(const ActionList& list);
