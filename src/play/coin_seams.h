#pragma once
// The coin counter, as it stands until the wallet is built.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class View;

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
