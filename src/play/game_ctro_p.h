#pragma once
// The controller of a normal level (game control): turns a line of the level file into a level
// that can be played and keeps its books. It builds the board (cells from the pool, revealed by a
// diagonal sweep, each listening for presses and clicks), places the wheel keys, marks the special
// word's coin stars, restores the saved progress, offers the start-up popups, saves progress after
// every change and records the completion ("NowLevel", "FinishLevel", the analytics reports)
// before the level-complete panel opens.
//
// The screen's look, Game2Control, runs the set-up steps in order (initGame) when the screen
// starts and again for every next level after GameScene::sucClear.
//
// A level that cannot be played (the level files are missing or unreadable, or its line is
// broken) gets no board, wheel or level buttons: a card in the middle of the screen tells the
// player why, in the words of ReadPuzzle::playerMessage (localised), and the title and the pause
// button stay so the player can leave.
//
// Timing (engine frame time, routines of this component):
//   sweep    one frame, then the cells of diagonal k = x + y scale to 1 over 0.2 s, a diagonal
//            every d s (d = 0.025 s beyond 5 rows or letters, else 0.8 / (2c - 1) * 0.5 + 0.01 s).
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "play/game_scene.h"
#include "state/level_mode.h"
#include "state/read_puzzle.h"

namespace lantern {

class gameCtroP : public GameScene {
 public:
  // A cell's place in the sweep: word x, letter y.
  struct pointXY {
    int x = 0;
    int y = 0;
  };

  // Radius of the wheel's slot circle.
  static constexpr float kWheelRadius = 250;
  // Opacity of a pressed word's cells.
  static constexpr float kPressedAlpha = 0.7f;
  static constexpr double kCellScaleSeconds = 0.2;
  static constexpr double kPreloadDelay = 0.2;

  // The wheel's letters, one per key, in creation order.
  std::vector<std::string> keylist4_6;

  // Why the current level cannot be played (None when it can), as initguanword found it.
  LevelProblem contentProblem = LevelProblem::None;
  // The card shown instead of a level that cannot be played (a template; its text goes to
  // "card/message"), and the views of a level it stands in for (paths from the screen's root).
  std::string problemItem = "Prefabs\\play\\ContentProblem";
  std::vector<std::string> levelViews = {"board",           "wheel",        "preview",
                                         "buttons/shuffle", "buttons/hint", "buttons/bonus"};
  // The card past the last level once every level is finished, where Next leads while there is
  // no home screen (a template; "card/message" gets the text, the button "card/back" takes the
  // player back to the last level). The title goes with the level's views there.
  std::string everyLevelDoneItem = "Prefabs\\play\\EveryLevelDone";

  // ---- GameScene steps ----
  void wakeinit() override;
  void setbeforSetValue(int n) override;
  void success(bool skip) override;
  void ADfinish() override;
  void jiluJINdu() override;
  // Key tool. At level start: the counts, and the tool active again when it was bought for this
  // level ("KeyNumLevel1_0"), else the record of another level's purchase goes.
  void initkeySyNum() override;
  // The tool's button: free in its tutorial, else the paid purchase. Pressing it makes it
  // non-interactable at once, so a double tap buys once.
  void buykeybtn() override;
  void buykeySuccess() override;
  void afterbuyKey() override;
  // The button's look: locked (bought, or not yet offered) or available.
  virtual void buykeySet(bool /*flag*/) {}
  // The badges on (flag) or off, popping in with btnflag; the button locked while the tool is
  // active, below the first level that offers it and before its tutorial's level.
  void keybuySet(bool flag, bool btnflag);
  // The tool cannot be bought now: active already, below its first level or before its
  // tutorial's level.
  bool keyToolLocked() const;
  // The first level index that offers the key tool.
  static constexpr int kKeyToolFirstLevel = 16;

  // ---- level set-up, in the order initGame runs them ----
  // Title, words, cells with their listeners, and the sweep.
  void initguanword();
  // The wheel's keys on a circle of radius R.
  void keyReady(float R);
  // Counters, bonus words, layout, special word, progress, popups, reminder word, hint cursor.
  void GameReady();

  // The special word's coin stars (Specal: special).
  void initSpecal();
  // Restores the saved progress of this level, then makes it the level to resume.
  void initvf();
  // Everything a completed level changes, saved in one transaction the moment its last word (or
  // the hint that completes it) is in: the level to resume, the finished count, the in-level
  // records dropped, the page's letters and the chapter gift's coins. The level-complete panel
  // then only shows what is saved. Once per level.
  void saveCompletion();
  // The start-up popups: letter hint, key-tool tutorial, rating request (at most one chain).
  void initGtj();
  // The reminder's word: the first word not yet found (Genxing: update, Tuis: push).
  void GenxingTuisWord();
  // Opens the dictionary for word i with its hidden letters, unless a panel is open.
  void openDictionary(int i);

  // The level to resume: "NowLevel" when it is a level the player can be at (up to one past the
  // frontier), else the frontier level; within the playable levels either way.
  static int resumeLevel();

  // The sweep's delay between diagonals for c = max(words, longest word).
  static double sweepDelay(int c);

  // For a level that cannot be played: hides the level's views and shows the card with the
  // player's message. For one that can (None): takes the card away and brings those views back.
  void showContentProblem(LevelProblem problem);
  // The card while it is shown, else null.
  View* problemCard() const;
  // The finished-every-level card while it is shown, else null.
  View* doneCard() const;
  // Every level is finished and `level` is past the last one: nothing is wrong with the content.
  static bool everyLevelDone(int level);
  // The done card's button: the last level again.
  void playLastLevel();
  // The text key of the player's message about a problem ("" for None).
  static const char* problemTextKey(LevelProblem problem);

 private:
  Routine sweep();
  // Pressed / released: the word's cells dim or come back.
  void dimWord(int i, float alpha);

  RoutineHandle sweep_;
  // The completion of the level on screen is saved (set by saveCompletion, cleared at set-up).
  bool completionSaved_ = false;
  // The puzzle mode this screen set its level up in (0: the normal levels).
  int modeSerial_ = 0;

 protected:
  // The screen goes: the puzzle mode it played ends with it.
  void dropMode() { if (modeSerial_) dropLevelMode(modeSerial_); }

 private:
  // Builds the card of `item` under the screen (once) or shows it again; null when it cannot be.
  View* showCard(Weak<View>& slot, const std::string& item);

  Weak<View> problemCard_;
  Weak<View> doneCard_;
  // The level's views the card hid, to be shown again when a playable level comes.
  std::vector<Weak<View>> hiddenForProblem_;
};

}  // namespace lantern
