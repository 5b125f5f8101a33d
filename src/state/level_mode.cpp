/*
 * Holds the one optional mode in force and picks the preference keys from it, falling back to the
 * normal levels' keys when there is none.
 */
#include "state/level_mode.h"

#include "state/share_class.h"

namespace lantern {

std::optional<LevelMode>& levelMode() {
  static std::optional<LevelMode> mode;
  return mode;
}

int setLevelMode(LevelMode mode) {
  static int serials = 0;
  // Overwrites whatever serial the caller filled in.
  mode.serial = ++serials;
  levelMode() = std::move(mode);
  return levelMode()->serial;
}

void dropLevelMode(int serial) {
  // If mode 2 has replaced mode 1, a late drop of 1 leaves 2 in force.
  if (levelMode() && levelMode()->serial == serial) levelMode().reset();
}

std::string levelRecordKey() {
  return levelMode() ? levelMode()->recordKey : ShareClass::FINISHWORD();
}

std::string levelBonusWordsKey() {
  return levelMode() ? levelMode()->bonusWordsKey : ShareClass::EWKEY();
}

std::string levelKeyToolKey() {
  return levelMode() ? levelMode()->keyToolKey : std::string("KeyNumLevel1_0");
}

std::string levelLetterHintKey() {
  return levelMode() ? levelMode()->letterHintKey : std::string("MulHintLevel1_0");
}

std::string levelKeyOrderKey() {
  return levelMode() ? levelMode()->keyOrderKey : std::string("KeyOrder1_0");
}

}  // namespace lantern
