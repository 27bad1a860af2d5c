// Variables file reader: any document loads or fails without a fault, every name it declares is
// terminated within its field, and the store's own save block always reads back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "MemoryStream.h"
#include "SinkStream.h"
#include "world/VariableStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
  VariableStore store;
  if (!store.Load(stream)) {
    Check(store.Count() == 0);
    return 0;
  }
  for (int i = 0; i < store.Count(); ++i) {
    Check(std::memchr(store[i].name, '\0', Variable::kNameSize) != nullptr);
    Check(store[i].value == store[i].defaultValue);
    Check(store.Find(store[i].name) != nullptr);
    store.ClassHasValue(store[i].name, 0);
  }
  SinkStream sink;
  Check(store.Save(sink));
  MemoryStream block(sink.bytes);
  Check(store.LoadState(block));
  Check(block.Tell() == block.Size());
  return 0;
}
