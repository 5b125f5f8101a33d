#pragma once
// The coin counter and the strategy value the fill of a special word pays with, as they stand
// until the wallet and the remote strategies are built.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class View;

// The remote strategies (celue: strategy). Without a strategy list, the coins of a star cell are
// the fallback the strategies give when no entry matches: 2.
class NewCelue {
 public:
  static NewCelue single;
  int getSpewCoin() const { return 2; }
};

// The coin counter of the current screen (jinbi: coins). The balance is "TotalCoin", saved at
// every change. The wallet will add the counter's label and the coins flying in; here a grant
// changes the balance at once, so nothing paid is lost.
class scjinbi : public Component {
 public:
  static Weak<scjinbi> single;

  int coin = 0;

  // A direct change (negative to charge).
  void addcoin(int n);
  // An animated grant of `num` coins flying from `parent` after `delay` seconds; `_Issub` marks a
  // grant made from a sub-panel. The balance changes now.
  void addcoin(int num, View* parent, double delay, bool _Issub);

  void awake() override;
  void onDestroy() override;
};

}  // namespace lantern
