#pragma once
// The dictionary's panels on the level screen. Tapping a board word calls DictionaryBuy::Open:
// a word bought before opens its meanings (DictionaryPanl) at once; any other word opens the buy
// panel, whose title hides the letters not yet on the board as "★" and whose price depends on how
// many are hidden. The bought words are one saved string, "PurchasedWord1_0", that only grows:
// each purchase appends "," and the word.
//
// Templates "Prefabs\theme\Theme_DictionaryBuy" (type "DictionaryBuy": "coin" price label,
// "luck" kept hidden, "buyTipsText", "buyBtn", "closeBtn") and "Prefabs\theme\Theme_DictionaryPanl"
// (type "DictionaryPanl": "word" title, "content" the list under the scroll view "scr", "wordtran"
// the block template, "closeBtn"). A block ("wordtype": "type", "Meaning", "c", "Wttran",
// "leftnum") holds the numbered lines ("Wtext": "num", "selftext").
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class ScrollView;
class Text;
class View;
struct meanP;

class DictionaryBuy : public tanchuang {
 public:
  // The word being looked up and the positions of its letters not yet on the board.
  static inline std::string word;
  static inline std::vector<int> finishnum;
  // The bought words and the saved string they came from (read on first use).
  static inline std::vector<std::string> hasbuy;
  static inline std::string buystr;
  static inline bool loaded = false;
  static constexpr const char* kKey = "PurchasedWord1_0";

  Text* coin = nullptr;
  Text* luck = nullptr;
  Text* buyTipsText = nullptr;
  Button* buyBtn = nullptr;
  Button* closeBtn = nullptr;
  int cost = 0;
  // The word has hidden letters.
  bool type = false;
  // What follows the closing: 0 nothing, 1 the meanings, 3 the video offer.
  int backtype = 0;

  // From the board: the meanings of a bought word, else the buy panel.
  static void Open(const std::string& str, const std::vector<int>& alist);
  // Loads the bought list on first use; a non-empty `str` is appended and saved.
  static void Save(const std::string& str = "");
  static bool isBought(std::string_view str);
  // The word with "★" at each hidden position.
  static std::string maskedTitle(const std::string& str, const std::vector<int>& alist);
  // Records `word` as bought when it has an entry (the word-meaning video's reward).
  static void FreeBuy();
  // The word-meaning video's reward for the word it was offered for (ShareClass::needJieShiWord):
  // recorded as bought, then the thank-you panel (AfterVideoWatchGetJieShi) whose button opens
  // the meanings.
  static void videoReward();
  static void OpenDicPanel();

  void buy();
  void guan(int n);
  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;

  static void reset();
};

class DictionaryPanl : public tanchuang {
 public:
  static inline std::string str;
  static inline std::vector<int> alist;
  // The word is complete: its example sentences show.
  static inline bool finish = false;
  // The level word list is open.
  static inline bool IsLevelFinish = false;

  Text* word = nullptr;
  View* content = nullptr;
  std::string wordtran = "Prefabs\\dictionary\\WordType";
  ScrollView* scr = nullptr;
  Button* closeBtn = nullptr;
  // Reads the word (when none of its letters is hidden) and its meanings aloud; shown only where
  // speech can be made.
  Button* speakButton = nullptr;

  // What the speaker button says for `s`: the word, unless letters of it are hidden, then each
  // meaning in the panel's order.
  static std::string spokenText(const std::string& s, bool wordShown);
  void speak();

  static View* Open(const std::string& s, const std::vector<int>& l);
  // The parts of speech in showing order: most meanings first.
  static std::vector<const meanP*> ordered(const std::vector<meanP>& parts);
  // Builds the blocks of `s` under `content`.
  static void ReadText(const std::string& s, View& content, const std::string& blockTemplate);

  void guan();
  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
};

// The offer to read a complete word's meaning for a rewarded video (template
// "Prefabs\theme\Theme_VideoWatchGetJieShi": "content", "watchBtn", "closeBtn"). It opens only while
// a video is available; the ad policy pays the reward by recording the word as bought.
class VideoWatchGetJieShi : public tanchuang {
 public:
  static inline std::string str;
  static inline std::vector<int> Alist;

  Text* content = nullptr;
  Button* watchBtn = nullptr;
  Button* closeBtn = nullptr;

  static View* Open(const std::string& s, const std::vector<int>& l);
  void watchbtn();
  void guan();
  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
};

// Shown once the word-meaning video has paid (template "Prefabs\theme\Theme_AfterVideoWatchGetJieShi":
// "content", "watchBtn", "closeBtn"): its button opens the meanings of DictionaryBuy::word, its
// close button just closes it (the word stays bought: the next tap on it opens the meanings).
class AfterVideoWatchGetJieShi : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "AfterVideoWatchGetJieShi";

  Text* content = nullptr;
  Button* watchBtn = nullptr;
  Button* closeBtn = nullptr;

  static View* Open();
  static std::string message(const std::string& word);
  void watchbtn();
  void guan();
  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
};

// One part-of-speech block.
class wordtype : public Component {
 public:
  Text* type = nullptr;
  View* Meaning = nullptr;
  Color c{0.62f, 0.74f, 0.93f, 1};
  std::string Wttran = "Prefabs\\dictionary\\WordLine";
  float leftnum = 40;

  void set(const meanP& p);
};

// One line of a block.
class Wtext : public Component {
 public:
  Text* num = nullptr;
  Text* selftext = nullptr;
};

// Upper-cases the first character, writes " - " as "-" and " / " as "/", and ends a line that
// ends in a Latin letter with a full stop.
std::string Textchuli(std::string s);

void registerDictionaryComponents(ComponentRegistry& registry);

}  // namespace lantern
