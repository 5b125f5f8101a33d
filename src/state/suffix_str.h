#pragma once
// A language-bound key of the preferences store: the language's name followed by a fixed suffix
// ("English" + "FinishLevel" = "EnglishFinishLevel"). Progress is saved per language, so the level
// keys are all of this kind. Each key string is built once, the first time it is asked for, and the
// same string is handed out afterwards.
#include <string>
#include <vector>

#include "state/e_language.h"

namespace lantern {

class SuffixStr {
 public:
  explicit SuffixStr(std::string suffix);

  // The key of the current language (ShareClass.languageNow), built on first use.
  const std::string& str();
  // One key per language, in enumeration order; fills the missing ones the first time only.
  const std::vector<std::string>& allStr();

  // Forgets the built keys (a test's clean start, or a language whose name changed).
  void reset();

  std::vector<std::string> all;  // END_Count entries, "" until built
  std::string suffix;
  bool isAllocated = false;  // allStr has filled every entry
};

}  // namespace lantern
