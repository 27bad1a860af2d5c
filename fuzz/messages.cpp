// messages.xml: any bytes read without a fault, and every id answers a text, never null.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "world/MessageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageTable table;
  MemoryStream file(std::string(reinterpret_cast<const char*>(data), size));
  table.Load(file);
  for (int id = -1; id <= table.Count(); ++id) {
    Check(table.Text(id) != nullptr && table.Caption(id) != nullptr);
  }
  return 0;
}
