// Variables block of a save file: any bytes read without a fault into a level with the sample's
// variables, and a block that fails leaves every value as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/VariableStore.h"

namespace {

// The names of sample/level_03/variables.xml, which the seeds' blocks were written for.
const char kVariables[] =
    "<variables><class name=\"system\"><var name=\"retval\"/><var name=\"clock\"/></class>"
    "<class name=\"hall\"><var name=\"visits\"/><var name=\"mood\" def=\"1\"/>"
    "<var name=\"lamp\"/><var name=\"calm\"/><var name=\"reminders\"/></class>"
    "<class name=\"shelf\"><class name=\"box\"><var name=\"open\"/></class></class>"
    "</variables>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VariableStore store;
  MemoryStream file(kVariables);
  Check(store.Load(file));
  std::vector<int32_t> before;
  for (int i = 0; i < store.Count(); ++i) before.push_back(store[i].value);
  MemoryStream block(std::string(reinterpret_cast<const char*>(data), size));
  if (!store.LoadState(block)) {
    for (int i = 0; i < store.Count(); ++i) Check(store[i].value == before[static_cast<size_t>(i)]);
  }
  return 0;
}
