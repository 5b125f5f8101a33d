/*
 * Builds keys lazily into one slot per language, where an empty slot means not built yet; str and
 * allStr fill the same slots.
 */
#include "state/suffix_str.h"

#include "state/share_class.h"

namespace lantern {

SuffixStr::SuffixStr(std::string suffixText)
    : all(static_cast<std::size_t>(END_Count)), suffix(std::move(suffixText)) {}

const std::string& SuffixStr::str() {
  auto index = static_cast<std::size_t>(ExtendEnum::ToInt(ShareClass::languageNow()));
  if (index >= all.size()) index = 0;  // only a broken language value gets here; English it is
  std::string& entry = all[index];
  if (entry.empty()) entry = ShareClass::LanguageStr() + suffix;
  return entry;
}

const std::vector<std::string>& SuffixStr::allStr() {
  if (isAllocated) return all;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].empty()) {
      all[i] = std::string(languageName(static_cast<E_Language>(i))) + suffix;
    }
  }
  isAllocated = true;
  return all;
}

void SuffixStr::reset() {
  // The table keeps END_Count entries, so str can still index it; references handed out earlier
  // must not be used afterwards.
  all.assign(static_cast<std::size_t>(END_Count), std::string());
  isAllocated = false;
}

}  // namespace lantern
