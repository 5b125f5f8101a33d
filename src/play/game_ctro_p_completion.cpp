// The level's bookkeeping: the progress record as words are found, and the completion with the
// page's letters it reveals, then the level-end interstitial and the level-complete panel.
#include "play/game_ctro_p.h"

#include <algorithm>

#include "ads/ad.h"
#include "analytics/attribution_report.h"
#include "analytics/stastics_reporter.h"
#include "platform/store/preferences.h"
#include "aids/finish_parent.h"
#include "bible/read_bible.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

void gameCtroP::jiluJINdu() {
  Preferences& prefs = statePrefs();
  if (sucflag) {
    prefs.setInt(ShareClass::NOWL(), ShareClass::level + 1);
    prefs.deleteKey(ShareClass::FINISHWORD());
  } else {
    prefs.setString(ShareClass::FINISHWORD(), progressRecord());
  }
}

void gameCtroP::success(bool skip) {
  vstrFLevelDic.insert(vstrFLevelDic.end(), vstrF.begin(), vstrF.end());
  std::reverse(vstrFLevelDic.begin(), vstrFLevelDic.end());
  Preferences& prefs = statePrefs();
  {
    // The completion and the page's letters it reveals are one write: a kill between them would
    // leave a finished level whose letters the page never gets.
    Preferences::Batch books(prefs);
    prefs.deleteKey(ShareClass::FINISHWORD());
    finishparent::pageFflag = false;
    const int level = ShareClass::level;
    if (level == ShareClass::frontierLevel()) {
      finishparent::levelCflag = true;
      prefs.setInt(ShareClass::FINISHNUM(), level + 1);
      StasticsReporter::reportLevelComplete();
      AttributionReport::ReportWinCount(level + 1);
    } else {
      finishparent::levelCflag = false;
    }
    if (ReadBible::FinishBible()) finishparent::pageFflag = true;
    // Saved with the completion, not when the panel's animation ends: a player who leaves while
    // the letters fly keeps them.
    finishparent::levelReveal =
        ReadBible::RecordLevel(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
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
