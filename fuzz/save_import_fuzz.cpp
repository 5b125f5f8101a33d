// The save import's reader: any text as an export document. Whatever it accepts must export
// again to a document it reads back to the very same values (nothing it lets in can drift or be
// lost on the next export).
#include <cstring>
#include <string>

#include "app/save_transfer.h"
#include "fuzz_support.h"

using namespace lantern;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaveValues values;
  std::string error;
  if (!readSaveDocument(fuzz::asText(data, size), &values, &error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  SaveValues again;
  if (!readSaveDocument(saveDocument(values, "fuzz"), &again, &error)) __builtin_trap();
  if (again.size() != values.size()) __builtin_trap();
  for (const auto& [key, value] : values) {
    auto it = again.find(key);
    if (it == again.end() || it->second.index() != value.index()) __builtin_trap();
    // Floats compare by bits: -0 and 0 are two values to the store.
    if (const float* f = std::get_if<float>(&value)) {
      const float g = std::get<float>(it->second);
      if (std::memcmp(f, &g, sizeof g) != 0) __builtin_trap();
    } else if (it->second != value) {
      __builtin_trap();
    }
  }
  return 0;
}
