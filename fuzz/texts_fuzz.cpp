// The localised texts: the first part of the input (parts split at form feeds) as
// "LocalizationConfig", the others as the text files of its languages, read as start-up reads
// them, then looked up and switched the way screens and the language panel do.
#include <string>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "shell/language_service.h"

using namespace lantern;

namespace {
fuzz::ScratchRoot* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  scratch = new fuzz::ScratchRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> files = fuzz::parts(fuzz::asText(data, size), 5);
  scratch->remove("Localization");
  scratch->write("LocalizationConfig.json", files[0]);
  for (std::size_t i = 1; i < files.size(); ++i) {
    // Alternately English's and French's, so a switch of language reads texts too.
    const char* language = i % 2 ? "English" : "French";
    scratch->write("Localization/" + std::string(language) + "/Texts" + std::to_string(i) + ".json",
                   files[i]);
  }
  Engine::resetStatics();
  platform() = Platform{};
  platform().resources = &scratch->resources();
  LanguageService& texts = LanguageService::Instance();
  texts.GetStringByKey("Next", "Next");
  for (const std::string& file : texts.Files) texts.GetFromFile(file, "Next");
  const std::vector<LanguageInfo> languages = texts.Languages;
  for (const LanguageInfo& language : languages) {
    texts.Language(language);
    texts.GetStringByKey("Next", "");
  }
  Engine::resetStatics();
  platform() = Platform{};
  return 0;
}
