// The definitions reader: any text as the asset's JSON, then lookups of what it read and of a
// word it may not have, and the tidying of every line the panels would show.
#include <string>

#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "fuzz_support.h"

using namespace lantern;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  DictionaryValue::load(std::string(text));
  for (const auto& [word, entry] : DictionaryValue::value) {
    const std::vector<meanP>* parts = DictionaryValue::getV(word);
    if (!parts) continue;  // nothing usable in it
    if (parts != &entry.parts || parts != DictionaryValue::getV(word)) __builtin_trap();
    if (parts->empty()) __builtin_trap();
    for (const meanP& p : *parts)
      for (const meanA& m : p.mean) {
        if (m.meanAndex.empty()) __builtin_trap();
        for (const std::string& line : m.meanAndex) Textchuli(line);
      }
  }
  DictionaryValue::getV("ABATE");
  return 0;
}
