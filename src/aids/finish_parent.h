#pragma once
// The level-complete panel's base (finish parent): what every look of the panel shares. The level
// controller leaves the completion's flags here and opens the panel; the panel plays its
// sequence, offers Next (and, when a rewarded video can be shown, double coins or the hint
// discount for the next level), and once it has closed the next level starts.
//
// Template type "finishparent" (the look, theme_finishpanl, derives from it). Fields: the three
// button groups "nextbtn" (Next alone), "nextbtnAndRewardbtn" (Next and the double-coins video)
// and "nextbtnAndHintOffbtn" (Next and the hint-discount video), each holding its Next button at
// "next" with its label at "next/label"; "VedioBtn", "ADVideoText", "HintOffVedioBtn"; "nextT"
// (the plain group's label); "AgainText"; the chapter area "chapterPanl" (with its gift box at
// "box"), "chapterText", "jinduim", "jinduspr" (resting and filling), "jinduBar", "heziAnim",
// "Newcoin" (amount at "Text"); "FinishPs", "DownFinishPs"; "LevelDictionaryButton".
//
// Timing (engine frame time):
//   start      sucaction(); the video buttons pulse from 0.3 s (0.9 -> 1 over 0.5 s, yoyo).
//   success    sound 3 and the particles; first completion: after 0.3 s the chapter gift, else
//              the "again" text fades in over 0.3 s after 0.3 s. The button group then scales
//              in over 0.3 s (out-back) after 3 s (double coins at a page's end, or Next alone
//              at a page's end), 2 s (a video offer) or 0.2 s; when it is up, nextflag.
//   gift       the bar shows done / total, fills to done + 1 over 0.4 s after 0.5 s; the box
//              squashes from 1.1 s; at a page's end the box opens, "+n" rises in after 1.2 s and
//              20 to 29 coins fly to the counter 3.7 s after the gift began (their balance is
//              saved when they are granted, which the verse look does as the panel opens).
//
// A tap on the panel before Next works hurries it: whatever is still moving jumps to its end
// (letters in place, the page burnt in, the chapter bar full and the gift box open with its coins
// shown in the counter, the button group up) and Next works at once. Nothing is saved by the
// hurry: everything the level end keeps was written when the level completed and the panel
// opened. The back key is not a tap: it still waits for the buttons.
#include <functional>
#include <optional>
#include <vector>

#include "bible/read_bible.h"
#include "platform/anim/tween.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/pointer_events.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class CanvasGroup;
class ComponentRegistry;
class Image;
class ParticleEffect;
class Sprite;
class Text;
class View;

class finishparent : public tanchuang, public PointerDownHandler {
 public:
  static constexpr const char* kTemplateName = "finishpanl";
  // The mask behind the panel: black at 200 / 255.
  static constexpr float kMaskAlpha = 200.0f / 255.0f;
  static constexpr double kAppearSeconds = 0.3;
  static constexpr double kPulseDelay = 0.3;
  static constexpr double kPulseSeconds = 0.5;
  static constexpr float kPulseRest = 0.9f;
  static constexpr int kGiftMin = 20;
  static constexpr int kGiftMax = 29;
  // Bonus coins of the double-coins video on top of the strategy's free coins.
  static constexpr int kVideoExtraCoins = 5;

  // The completed level was the frontier level (its first completion); it completed a page.
  static inline bool levelCflag = false;
  static inline bool pageFflag = false;
  // What the completed level revealed of its page, recorded by the level controller when the
  // level was completed (the panel records it itself when opened without it).
  static inline std::optional<BibleReveal> levelReveal;
  // The chapter gift's coins, saved with that completion (0: the level paid none). The panel's
  // gift animation only shows them.
  static inline int savedChapterGift = 0;
  // The panel now open.
  static Weak<finishparent> Instance;

  View* nextbtn = nullptr;
  View* nextbtnAndRewardbtn = nullptr;
  View* nextbtnAndHintOffbtn = nullptr;
  Button* VedioBtn = nullptr;
  Text* ADVideoText = nullptr;
  Button* HintOffVedioBtn = nullptr;
  Text* nextT = nullptr;
  Text* AgainText = nullptr;
  View* chapterPanl = nullptr;
  Text* chapterText = nullptr;
  Image* jinduim = nullptr;
  std::vector<const Sprite*> jinduspr;
  CanvasGroup* jinduBar = nullptr;
  View* heziAnim = nullptr;
  View* Newcoin = nullptr;
  ParticleEffect* FinishPs = nullptr;
  ParticleEffect* DownFinishPs = nullptr;
  View* LevelDictionaryButton = nullptr;

  // Next and the back key work (the button group has appeared).
  bool nextflag = false;
  // The coins of the chapter gift; 1 when the double-coins video of an ordinary completion is
  // offered (levelVidoeType).
  int lastPageGetcoins = 0;
  int levelVidoeType = 0;
  bool showLizi = true;

  // Opens the panel with its animation; null when it is already open.
  static View* Open();

  // The start of the sequence, before the first frame.
  virtual void sucaction();
  // The Next buttons and the back key, once nextflag.
  void next();
  // Moves on to the next level and closes the panel (the home screen after the last level, once
  // there is one).
  void nextfunc();
  void watchDoubleBonusVideo();
  void watchHintOffVideo();
  void ShowFinishDictinaryList();
  // The level's word list has closed: the particles and the dictionary button come back.
  void ShowDownFinishPs();

  // Ends the sequence now (see the top of this file); nothing once Next works.
  void hurry();
  bool hurried() const { return hurried_; }
  // A press on the panel (a view of it that does not handle presses itself) hurries it.
  void onPointerDown(const PointerEvent& e) override;

  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  // The group chosen for the buttons, once the success sequence has chosen it.
  View* shownGroup() const { return shownGroup_.get(); }

  static void reset();
  static void registerType(ComponentRegistry& registry);

 protected:
  // The success sequence: sounds, particles, the gift or the "again" text, then the buttons.
  Routine successator();
  // The chapter bar and the gift box.
  Routine Pagegift();
  // The animation of the gift box; true flag: the page is complete and the box opens.
  void giftbox(bool flag, double t);
  void startSuccess();
  // Draws the chapter gift's coins and grants them, flying from the badge after `delay` seconds.
  // The balance is saved at once, so a look that knows when its gift will fly grants it as the
  // panel opens: leaving while the page burns in must not lose the coins.
  void grantChapterGift(double delay);
  bool giftGranted() const { return giftGranted_; }
  // The look's part of a hurry: its own animations jump to their end.
  virtual void hurryReveal() {}

 private:
  void stopPulse();
  void showGroup(View* group, double delay);
  // The first step of the success sequence: the dictionary button, sound 3 and the particles.
  void successOpening();
  // The button group for this completion (and the video alternation's step), shown after its
  // delay, or at once when hurried.
  void chooseButtons();
  // The chapter bar and gift box in their final state, without animation.
  void showGiftAtEnd();
  // The gift box opens: the box goes, the open box and the badge with the amount come.
  void openGiftBox(bool animate);

  bool movedOn_ = false;
  bool successStarted_ = false;
  bool giftGranted_ = false;
  bool hurried_ = false;
  bool giftStarted_ = false;
  bool giftOpened_ = false;
  bool buttonsChosen_ = false;
  Vec2 newcoinFrom_{};
  Weak<View> shownGroup_;
  std::vector<Tween> pulse_;
};

}  // namespace lantern
