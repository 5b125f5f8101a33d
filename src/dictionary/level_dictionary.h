#pragma once
// The level-complete panel's word list (LevelDictionaryPanel): one page per word found in the
// level, most recently found first, side by side on a strip that slides 800 units a page. A
// swipe across or the arrow buttons turn the pages; "n/total" counts them. A page shows its word
// and, once bought, its meanings with their example sentences (the level is complete); an unbought
// word sells for 20 coins on its page. Bought words are the dictionary's one saved list, so a word
// bought here opens straight away on the board and the other way round. A word the definitions do
// not know has no buy button on its page.
//
// Templates "Prefabs\theme\Theme_LevelDictionaryPanel" (type "LevelDictionaryPanel": "DicPanel"
// the body, "DicContent" where the pages go, "dicItem" the page template, "indexPage",
// "context" the sliding strip, "leftbtn", "rightbtn", "closeBtn") and
// "Prefabs\dictionary\DictionaryItem" (type "DictionaryItem": "word", "content", "wordtran",
// "scr", "scrollBar", "purchaseText", "purchaseBtn", "loadingRing").
//
// Timing (engine frame time): a bought page shows its ring for 0.5 s before its meanings; the
// meanings grow in over 0.2 s and scroll 0.3 s later; a page turn slides over 0.3 s.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class ScrollView;
class Text;
class View;

class LevelDictionaryPanel : public tanchuang {
 public:
  static constexpr const char* kName = "LevelDictionaryPanel";
  static constexpr float kPageWidth = 800;
  static constexpr double kTurnSeconds = 0.3;

  View* DicPanel = nullptr;
  View* DicContent = nullptr;
  std::string dicItem = "Prefabs\\dictionary\\DictionaryItem";
  Text* indexPage = nullptr;
  View* context = nullptr;
  Button* leftbtn = nullptr;
  Button* rightbtn = nullptr;
  Button* closeBtn = nullptr;
  int wordlistlength = 0;
  // The page shown.
  int type = 0;
  float sposx = 0, sposy = 0, jposx = 0, jposy = 0;

  // The open panel.
  static Weak<LevelDictionaryPanel> Instence;
  // The last touch began on a button of the list: it is no swipe.
  static inline bool f = false;
  // The words of the completed level, most recently found first (the opener sets them).
  static inline std::vector<std::string> words;
  // Called once the list has closed (the level-complete panel's particles and button return).
  static inline std::function<void()> onClosed;

  static View* Open(const std::vector<std::string>& found);
  // The arrow buttons: -1 back, +1 on.
  void Buttonadd(int n);
  void indexchange(int n);
  void guan(int n);
  void tyback() override;
  void callback() override;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
};

class DictionaryItem : public Component {
 public:
  static constexpr int cost = 20;
  static constexpr double kRingSeconds = 0.5;
  static constexpr double kGrowSeconds = 0.2;

  Text* word = nullptr;
  View* content = nullptr;
  std::string wordtran = "Prefabs\\dictionary\\WordType";
  ScrollView* scr = nullptr;
  View* scrollBar = nullptr;
  Text* purchaseText = nullptr;
  Button* purchaseBtn = nullptr;
  View* loadingRing = nullptr;
  std::string finishword;

  // Fills the page for `w` (bought: the ring, then the meanings; else the buy button).
  void setWord(const std::string& w);
  void Purchase();
  void InitDicItem();

  void awake() override;

 private:
  bool shown_ = false;
};

void registerLevelDictionaryComponents(ComponentRegistry& registry);

}  // namespace lantern
