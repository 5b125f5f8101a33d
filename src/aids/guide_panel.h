#pragma once
// The base of the first-time guides: a panel that lifts controls of the level screen above its dim
// layer (the wheel, a key, the hint button, a row of cells) and lends its own pieces (a hand, a
// "free" badge) to them.
//
// Every move goes through lift(), which remembers where the view came from; giveBack() and
// giveBackAll() put views back in their old place, last lifted first. Whatever closes the guide —
// its own button, the back key, a word filling, or the whole stack of panels going at once with the
// mask — the panel gives everything back as it is hidden, before tanchuang destroys its view: a
// lifted view still under the panel then would be destroyed with it and lost to the screen.
// Views whose home is gone (the screen itself is going) stay where they are.
#include <vector>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class View;

class GuidePanel : public tanchuang {
 public:
  // Moves `v` under `under` (the panel's view when null) as its last child. With
  // keepWorldPosition it stays where the player sees it; without it keeps its own rect values
  // (a badge or hand placed on a control). A view lifted again keeps its first home.
  void lift(View& v, View* under = nullptr, bool keepWorldPosition = true);
  // Puts `v` back where it was lifted from (same parent, same sibling position). False when it
  // was not lifted, or when it or its home is gone.
  bool giveBack(View& v);
  // Every lifted view back, the last lifted first.
  void giveBackAll();
  bool isLifted(const View& v) const;
  int liftedCount() const { return static_cast<int>(lifted_.size()); }

  void onDisable() override;

 private:
  struct Lifted {
    Weak<View> view;
    Weak<View> home;
    int index = 0;
    bool keepWorldPosition = true;
  };
  bool restore(const Lifted& l);
  std::vector<Lifted> lifted_;
};

}  // namespace lantern
