#pragma once
// Process-wide shared state: the level being played, the current language and the keys bound to
// it, the full-screen input mask, the context of the rewarded video in progress and the combo
// counters. Every screen and panel reads and writes these directly, as the game was designed; the
// one concession to testing is reset(), which puts every field back to its start-of-process value
// (the engine calls it through its reset hooks, tests call it before each case).
//
// It also holds the few actions bound to buttons in several panels: rate the game, open the privacy
// policy, write the support mail.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "state/e_language.h"
#include "state/suffix_str.h"

namespace lantern {

class View;

class ShareClass {
 public:
  // Version recorded at first installation; set by GameData::Start from the saved key.
  static float FIVersions;
  // Number of English levels shipped (lines of the level file).
  static int MaxEnglishLevel;
  // Zero-based index of the level being played; -1 while none is chosen.
  static int level;
  // The bonus panel is open; the letter wheel ignores touches meanwhile.
  static bool Epanlf;
  // Current language; set through languageNow(E_Language) so that listeners hear of it.
  static E_Language language;

  // Language-bound keys of level play, each with its own name as suffix.
  static SuffixStr FinishLevel;
  static SuffixStr NowLevel;
  static SuffixStr RateLevel;
  static SuffixStr FinishWord;
  static SuffixStr SpecialWord;
  static SuffixStr BonusAcquired;
  static SuffixStr BonusInterval;
  static SuffixStr ExtraWord;
  static SuffixStr BibleLine;
  static SuffixStr BibleFinish;

  // The rewarded video in progress pays a word definition (jieshi: definition)...
  static bool jiliRewardIsJieshi;
  // ...of this word...
  static std::string needJieShiWord;
  // ...whose letters at these positions are still hidden on the board.
  static std::vector<int> needJieShiWordAlist;
  // The video in progress doubles the level-complete coins; they fly from coinTrans, and afterwards
  // the level-complete panel closes when weakLevelCoinCloseFinishPanel is set.
  static bool isDoubleBonus;
  static Weak<View> coinTrans;
  static bool weakLevelCoinCloseFinishPanel;
  // Consecutive words found without a wrong word.
  static int PlayCombo;
  static bool isComboing;
  // Words found since the last combo.
  static int wordsWhenNoCombo;
  // Count kept by the level-complete panel (jishu: count).
  static int LevelVedioTypejishu;
  // The video in progress grants the hint discount.
  static bool LevelHintOffVideo;
  // The video in progress doubles a bonus-word reward.
  static bool isLanguageBonusVideo;
  // The video in progress doubles a sign-in reward.
  static bool isDailySignDoubleVideo;
  // Where the current rewarded video was started (jili: rewarded), for analytics: 0 free-coin
  // panel, 2 level-complete hint discount, 3 level-complete double coins, 4 bonus panel, 5 video
  // icon.
  static int jiliADStartType;

  // The full-screen input mask of the current screen. When none is stored, the child "MaskPanel"
  // of the screen object "Canvas" is looked up and remembered. Empty when neither exists.
  static View* MaskPanel();
  static void MaskPanel(View* mask);

  static E_Language languageNow() { return language; }
  // Stores the language and tells every listener (ShareEvent::changeEvent).
  static void languageNow(E_Language value);
  // The enumeration name of the current language ("English").
  static std::string LanguageStr();

  // Number of playable levels: "MaxEnglishLevels" (set by the remote strategies) bounded to
  // 0..MaxEnglishLevel.
  static int MaxLevel();
  // "FinishLevel" as a level index: the frontier level. A value that cannot be one (another
  // type, negative) reads 0, and one past the shipped levels reads their count.
  static int frontierLevel();

  static const std::string& FINISHNUM() { return FinishLevel.str(); }
  static const std::string& NOWL() { return NowLevel.str(); }
  static const std::string& FINISHWORD() { return FinishWord.str(); }
  // The key of the bonus words found in the level in play.
  static const std::string& EWKEY() { return ExtraWord.str(); }

  // Clears the five reward flags; every video button calls it before setting its own.
  static void resetRewardVideoType();

  static bool IfNotAndroid();

  // Bound to the rate buttons: opens the game's page (the store page on a phone, the build
  // setting LANTERN_GAME_PAGE_URL on the desktop) and, once it opened, marks the game as rated
  // ("rted"). False when nothing opened: nothing is recorded, and the caller tells the player.
  static bool rate();
  // Bound to the privacy buttons: opens the privacy-policy page. False when nothing opened.
  static bool Policy();
  // Bound to the contact buttons: writes the support mail with a screenshot attached. False when
  // no mail program could be asked.
  static bool Email();
  // Country code of the mobile network, "" where there is none.
  static std::string GetISOCountryCode();

  // Installed by the text service: the localised text of a key ("ContactContent"), "" if unknown.
  static inline std::function<std::string(std::string_view key)> textByKey;
  // Installed by the text service: switches texts and language pictures to a language. Runs in
  // languageNow(value) before changeEvent fires, so listeners read the new language's texts.
  static inline std::function<void(E_Language)> languageChanged;
  // Installed by the ad service: told true just before rate(), Policy() or Email() send the player
  // out of the game (their return is no reason for an ad), false when nothing opened after all.
  static inline std::function<void(bool leaving)> outsideTrip;
  // Installed by the shell: shows a short line to the player over the current screen (rate(),
  // Policy() and Email() say so when nothing opened).
  static inline std::function<void(const std::string&)> tellPlayer;
  // Installed by the renderer: the size of the screen in pixels.
  static inline std::function<std::pair<int, int>()> screenPixels;

  // Every field back to its start-of-process value.
  static void reset();

 private:
  static Weak<View> maskPanel_;
};

// What the support mail reports about the player's device and progress.
struct SupportMailFacts {
  std::string contactText;  // "ContactContent" of the text service
  std::string osDescription;
  std::string model;
  int screenWidth = 0;
  int screenHeight = 0;
  std::string languageName;
  int levelNumber = 0;  // as shown to the player (index + 1)
  std::string appVersion;
};

// Ten line breaks (room for the player to write), the contact text, then one "Label:value" line
// per fact.
std::string supportMailBody(const SupportMailFacts& facts);

// The level number the support mail reports: level + 1, or "FinishLevel" + 1 when no level beyond
// the first is being played.
int supportMailLevelNumber();

}  // namespace lantern
