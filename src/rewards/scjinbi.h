#pragma once
// The coin wallet: the coin counter of the current screen (scjinbi: coin bar; jinbi: coins).
//
// The player's coins are one number saved under "TotalCoin". Every grant and every spend goes
// through the counter of the screen that is showing, `single`: a buyer reads `coin`, compares it
// with the price and makes a direct change (`addcoin(-price)`); a reward panel makes an animated
// grant (`addcoin(num, parent, delay, false)`), in which up to ten coins fly from the panel to the
// counter and the shown number counts up as they land. The store is right at once in both cases,
// so a grant survives the app being closed mid-flight; only the shown number lags.
//
// While coins fly the counter is lifted in front of its siblings (`tuxian`) so the player sees it
// count above an open panel, and put back when the last coin has landed (`fuwei`). A panel that
// closes mid-grant calls `AddFast()`: the number jumps to the stored total and the counter goes
// home at once.
//
// Timing of an animated grant made at time T with delay D (all on the frame clock):
//   T + D            the counter is lifted
//   T + D + 0.1 k    coin k (1..count) leaves `parent`; it lands 0.5 s later, when the number
//                    shows its label, sound 2 plays and the halo pulses
//   last start + 0.6 the number shows the balance and, unless `Issub`, the counter is put back
// With 10 or more coins granted exactly 10 fly, each worth a tenth; with 1..9 one per coin.
//
// The balance never wraps: a change past the int range stops at its end (and says so in the log).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace lantern {

class View;
class Text;
class Image;
class Button;
class CanvasGroup;
class ComponentRegistry;

class scjinbi : public Component {
 public:
  // The counter of the current screen: set when a counter is created and whenever one is shown.
  static Weak<scjinbi> single;

  // The shown balance.
  Text* jinbitext = nullptr;
  // The balance as the counter knows it; -1 until the store has been read.
  int jb = -1;
  // The counter's place among its siblings, taken at creation (where `fuwei` puts it back).
  int subinparent = 0;
  // Made not interactable while the counter is lifted over a dimmed screen.
  CanvasGroup* canv = nullptr;
  // Template of one flying coin (jibi: coin; it carries a CoinArc).
  std::string jibiArc = "Prefabs\\rewards\\jibiArc";
  // The coin icon: where flying coins land and where the halo pulses.
  View* jibitran = nullptr;
  // Template of the halo (yun: halo) that pulses over the icon when a coin lands.
  std::string jinbiyun = "Prefabs\\rewards\\jinbiyun";
  // Idle halos kept for reuse.
  std::vector<Image*> jibiyunarr;
  // Set by each animated grant; when true the counter stays lifted after its last refresh.
  bool Issub = false;
  // The "+" of the bar: opens the free-coin offers.
  Button* addButton = nullptr;

  // The balance (read only) and the counter's own number (writing it changes no saved value).
  const int& coin = jb;
  int& jinbinum = jb;

  // A direct change by n (negative to spend). 0 rereads "TotalCoin" and shows it. Otherwise the
  // number changes at once and is saved; a grant (n > 0) plays sound 2. No check on the result:
  // buyers read `coin` first.
  void addcoin(int n);
  // An animated grant of num coins flying out of `parent`, starting delay seconds from now (see
  // the timing above). The store holds the new balance when this returns.
  void addcoin(int num, View* parent, double delay, bool _Issub);
  // The same flight for num coins the store holds already (saved with what earned them, as a
  // level's completion pays its chapter gift): only the shown number catches up.
  void showGrant(int num, View* parent, double delay, bool _Issub);
  // Adds n to the saved balance without a counter (a grant saved in the transaction of what earns
  // it, before any animation). Returns the new balance.
  static int deposit(int n);
  // The saved balance as the wallet reads it: a value below 0 (a damaged or edited store) is 0.
  static int savedBalance();
  // Ends any animated grant at once: no lift still to come, the counter back in its place and
  // interactable, no further label, sound or halo, the stored balance shown (and read by `coin`).
  // Coins already in the air finish their flight.
  void AddFast();
  // Lift: in front of the siblings, not interactable when the dimming mask is missing or shown.
  void tuxian();
  // Put back: in its own place, interactable.
  void fuwei();
  // One pulse of the halo over the icon.
  void jinbiAction();

  // Flying coins launched and halos made (pooled ones are reused), since the counter was created.
  int coinsLaunched() const { return coinsLaunched_; }
  int halosMade() const { return halosMade_; }

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  // One coin: wait, fly from parent for 0.5 s, then show `_num`, sound 2 and the halo.
  Routine jibiFly(Weak<View> parent, double time, int _num);
  // Shows the balance after `delay` and puts the counter back unless Issub.
  Routine shuaxin(double delay);
  void show(int value);
  // Tapping "+": the free-coin offers, where a screen has them.
  void openOffers();

  int coinsLaunched_ = 0;
  int halosMade_ = 0;
};

// The flying coin's mover: from where the coin is when it starts to `target` (canvas
// coordinates) along a quadratic curve through the corner of the two, in 0.5 s / speed. Each
// frame advances the progress by 2 x frame time x speed. The coin is destroyed when it lands or
// is hidden.
class CoinArc : public Component {
 public:
  float speed = 1;
  // The landing point in canvas coordinates.
  float targetX = 0;
  float targetY = 0;

  double progress() const { return t_; }

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  float sx_ = 0, sy_ = 0, cx_ = 0, cy_ = 0;
  double t_ = 0;
  bool begun_ = false;
};

// `a + b` stopped at the ends of the int range instead of wrapping.
int saturatingAdd(int a, int b);
// The counter's text for a balance: the number up to 9999, then thousands, millions and billions
// in three figures at most, truncated ("12.3K", "999K", "12.3M", "2.1B"), so any balance fits the
// pill on one line.
std::string coinLabel(int value);

// The wallet's component types ("scjinbi", "CoinArc").
void registerWalletComponents(ComponentRegistry& registry);

}  // namespace lantern
