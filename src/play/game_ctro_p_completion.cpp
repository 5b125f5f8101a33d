// The level's bookkeeping: the progress record as words are found, and the completion with the
// page's letters and the chapter gift it earns, saved together the moment the last word is in;
// then the level-end interstitial and the level-complete panel.
#include "play/game_ctro_p.h"

#include <algorithm>

#include "ads/ad.h"
#include "analytics/attribution_report.h"
#include "analytics/stastics_reporter.h"
#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "aids/finish_parent.h"
#include "bible/read_bible.h"
#include "rewards/scjinbi.h"
#include "state/play_record.h"
#include "state/read_puzzle.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

void gameCtroP::jiluJINdu() {
  Preferences& prefs = statePrefs();
  if (inLevelMode()) {
    if (sucflag) {
      if (!completionSaved_ && levelMode()->solved) levelMode()->solved(vstrF);
      completionSaved_ = true;
    } else {
      prefs.setString(levelRecordKey(), progressRecord());
    }
    return;
  }
  if (sucflag) {
    saveCompletion();
  } else {
    prefs.setString(ShareClass::FINISHWORD(), progressRecord());
  }
}

void gameCtroP::saveCompletion() {
  if (completionSaved_ || inLevelMode()) return;
  completionSaved_ = true;
  Preferences& prefs = statePrefs();
  // One transaction: a kill at any moment leaves the level either wholly unfinished or wholly
  // finished, its chapter gift paid. The panel's letters and gift only show what is saved here.
  Preferences::Batch books(prefs);
  const int level = ShareClass::level;
  prefs.setInt(ShareClass::NOWL(), level + 1);
  prefs.deleteKey(ShareClass::FINISHWORD());
  if (prefs.hasKey(ShareClass::EWKEY())) prefs.deleteKey(ShareClass::EWKEY());
  if (prefs.hasKey("HintState")) prefs.deleteKey("HintState");
  finishparent::levelCflag = level == ShareClass::frontierLevel();
  if (finishparent::levelCflag) {
    prefs.setInt(ShareClass::FINISHNUM(), level + 1);
    PlayRecord::levelSolved.fire(level);
  }
  finishparent::pageFflag = ReadBible::FinishBible();
  finishparent::levelReveal = ReadBible::RecordLevel(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  finishparent::savedChapterGift = 0;
  if (finishparent::levelCflag && finishparent::levelReveal->completesPage) {
    finishparent::savedChapterGift =
        engine().randomRange(finishparent::kGiftMin, finishparent::kGiftMax + 1);
    scjinbi::deposit(finishparent::savedChapterGift);
  }
}

void gameCtroP::success(bool skip) {
  if (inLevelMode()) {
    // No completion of the normal progress, no page letters, no level-end ad.
    if (!skip && levelMode()->finished) levelMode()->finished();
    return;
  }
  vstrFLevelDic.insert(vstrFLevelDic.end(), vstrF.begin(), vstrF.end());
  std::reverse(vstrFLevelDic.begin(), vstrFLevelDic.end());
  // The books were kept when the last word came in; a level completed another way (a caller
  // going straight to the end) keeps them now.
  saveCompletion();
  if (finishparent::levelCflag) {
    StasticsReporter::reportLevelComplete();
    AttributionReport::ReportWinCount(ShareClass::level + 1);
  }

  if (skip) return;
  // When an interstitial is tried, the ad policy goes on with the level end: when it starts to
  // show, when the game resumes after it, or at once when none could be shown.
  AD::ad.levelEndContinue = [self = Weak<gameCtroP>(this)] {
    if (gameCtroP* c = self.get()) c->startSuccesstor();
  };
  if (!AD::ad.guangao()) startSuccesstor();
}

void gameCtroP::ADfinish() { finishparent::Open(); }

}  // namespace lantern
