#pragma once
// The bonus panel of the level screen (E: extra words): the level's bonus words, the ones found
// so far as labels in a three-column grid, the count on the bonus button, and the lifetime bonus
// reward with its progress bar and collect buttons.
//
// The panel lives in the screen for its whole life and is only hidden when it closes (it is a
// tanchuang with clearflag false). The level controller calls init() when a level is ready and
// clear() when the screen is reset for the next one; the judge asks containtype() about every
// word that is not on the board. Bonus words count only on the frontier level: a replayed level
// hides the bonus button and knows no bonus words.
//
// Template type "Epanl". Fields: "eBtn" (the bonus button), "Bottom" (its parent while the panel
// is closed), "valuePanl" (the body, scaled open and closed), "Gridtran", "rect", "title",
// "title1", "Ewordnum", "Etextp" (the label template), the reward area "jinDuObj", "jinduBar",
// "BounsjinduText", "cointextJindu", "collectBounsBtn", "cointextButton", "coinPos",
// "rewardAndVideoGroup", "VideocollectBounsBtn", "VideoRewardcointext", "rewardcoinPos",
// "VideoBtn", "Videocointext", "VideocoinPos", the close button "closeBtn", the particle views
// "spelizi" and "ADlizi", and "isMoreVideoTestUser".
//
// Timing (engine frame time):
//   open / close   the body scales to 1 (out-back) / to 0 over 0.3 s; closed, the panel hides.
//   collect        0.8 s; the collect button fades out (1 s); the progress shows and fades in
//                  (1 s) while its text counts up (about 1 s); the bar fills (1 s); with another
//                  reward pending the progress fades out after 0.5 s (1 s); the next collect
//                  button fades in (1 s). Hiding the panel completes all of it at once.
//   video pulse    the video button scales to 1.1 and back, 0.5 s each way, forever.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/routine.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class CanvasGroup;
class ComponentRegistry;
class Image;
class Sprite;
class Text;
class View;

// One word label of the panel. In an English level a found bonus word the definitions know is a
// link: the label shows the link mark ("link") and a tap ("btn") opens its meanings for free.
class Etextps : public Component {
 public:
  Text* text = nullptr;
  // A second label the template may carry; always hidden.
  View* jibText = nullptr;
  Button* btn = nullptr;
  View* link = nullptr;
  std::string word;
  // Labels filled since the panel's last init.
  static inline int total = 0;

  void setWord(const std::string& word);
  // The label is a link to the word's meanings.
  bool linked() const;
  // Opens the meanings of the word (no price: the player found it).
  void openMeaning();
  void awake() override;
};

class Epanl : public tanchuang {
 public:
  // The level's bonus words, and those found so far in it.
  std::vector<std::string> Ew;
  std::vector<std::string> EwF;
  // Bonus words found in this level (restored ones included).
  static inline int Ewnum = 0;
  // The last new bonus word.
  std::string ystr;

  // Word labels shown, and hidden ones kept for reuse (yubei: spare).
  std::vector<View*> dangq;
  std::vector<View*> yubei;
  std::string Etextp = "Prefabs\\aids\\BonusWord";
  View* Gridtran = nullptr;
  Text* Ewordnum = nullptr;

  View* eBtn = nullptr;
  View* Bottom = nullptr;
  View* valuePanl = nullptr;
  View* rect = nullptr;
  View* title = nullptr;
  View* title1 = nullptr;
  Button* closeBtn = nullptr;

  // Reward area.
  View* jinDuObj = nullptr;
  Image* jinduBar = nullptr;
  Text* BounsjinduText = nullptr;
  Text* cointextJindu = nullptr;
  Button* collectBounsBtn = nullptr;
  Text* cointextButton = nullptr;
  View* coinPos = nullptr;
  View* rewardAndVideoGroup = nullptr;
  Button* VideocollectBounsBtn = nullptr;
  Text* VideoRewardcointext = nullptr;
  View* rewardcoinPos = nullptr;
  Button* VideoBtn = nullptr;
  Text* Videocointext = nullptr;
  View* VideocoinPos = nullptr;
  // Particle effects elsewhere on the screen, hidden while the panel shows.
  View* spelizi = nullptr;
  View* ADlizi = nullptr;

  // A reward was pending when the panel was last shown.
  bool isCollectCoins = false;
  // Offers the doubled reward for a video (when one is available).
  bool isMoreVideoTestUser = true;

  Epanl() { clearflag = false; }

  // Prepares the bonus words of the level that starts.
  virtual void init();
  // 0 not a bonus word of this level, 1 a new bonus word (now recorded), 2 one found before.
  virtual int containtype(const std::string& str);
  // Forgets the level's labels when the screen is reset for the next level.
  virtual void clear();
  // Opens (true) or closes (false) the panel.
  void dianji(bool btn);
  void tyback() override;

  // The collect buttons and the video button.
  void CollectBounsReward();
  void RewardCollectBounsReward();
  void RewardVideoCollect();
  // Handlers of the rewarded video's events.
  void bonusVideoSuccess();
  void bonusVideoDismiss();
  void onRewardSuccess();
  void RewardBtnAnimPlay(double delay);
  void RewardBtnAnimStop();

  // The running collect animation (inactive when none).
  const Sequence& collectAnimation() const { return t_; }
  // The panel is open and not closing.
  bool isOpen() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void addT(const std::string& str);
  void showRewardArea();
  void setCollectTexts(int coins);
  void playCollect(CanvasGroup* fading);
  Routine changeJindu(float rate);
  void subscribeVideo();
  void unsubscribeVideo();
  static bool normalLevel();
  static bool videoOffered(bool testUser);

  Sequence t_;
  Tween tweener_;
  Tween body_;
  RoutineHandle countUp_;
  bool opened_ = false;
  int bottomIndex_ = -1;
  std::uint64_t onVideo_ = 0;
  std::uint64_t onDismiss_ = 0;
  std::uint64_t onAvailable_ = 0;
};

// The panel's body: it sits above the banner and closes the panel when a tap lands outside it.
class Evaluepanl : public Component {
 public:
  const Sprite* epBG = nullptr;
  Image* bgImage = nullptr;
  Epanl* e = nullptr;
  // The press under way began on the body.
  bool flag = false;

  static constexpr float kBodyHeight = 820;
  static constexpr float kBodyY = 160;

  void onEnable() override;
  void update() override;

 private:
  bool pressSeen_ = false;
  // The frame the body was shown in: a press and release that both arrived in it opened the
  // panel (a quick click on the jar) and are no tap outside.
  std::uint64_t shownFrame_ = 0;
};

}  // namespace lantern
