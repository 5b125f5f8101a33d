#pragma once
// A timeline of tweens and callbacks that plays as one tween.
//
// Items sit at start times on the sequence's own timeline; moving the sequence's playhead moves
// each item to its local time. Forward moves visit items in start order (so of two items on the
// same property the later-starting one writes last); backward moves (the return leg of a yoyo loop)
// visit them in reverse, so the earliest item's start value is what remains at time 0.
#include <memory>
#include <vector>

#include "platform/anim/tween_base.h"

namespace lantern {

class SequenceCore final : public TweenBase {
 public:
  SequenceCore() : TweenBase(0) {}

  // Each returns false (and leaves the tween alone) while the sequence is moving its items, since
  // the timeline cannot change under its own playhead.
  bool append(std::unique_ptr<TweenBase> tween);
  bool join(std::unique_ptr<TweenBase> tween);
  bool insert(double at, std::unique_ptr<TweenBase> tween);
  void appendInterval(double seconds);
  void prependInterval(double seconds);
  bool insertCallback(double at, Callback fn);
  bool appendCallback(Callback fn) { return insertCallback(duration_, std::move(fn)); }

  double cycleDuration() const override { return duration_; }
  bool busy() const { return rendering_ > 0; }

 protected:
  void render(double position) override;
  bool hasInnerEvents() const override { return true; }
  void rewind() override;

 private:
  static constexpr double kUntouched = -2;  // the playhead never reached the item
  static constexpr double kBefore = -1;     // parked at its start, playhead before it

  struct Item {
    double start;
    std::unique_ptr<TweenBase> tween;
    double last = kUntouched;  // local time the item was last moved to
    bool done = false;         // its onComplete ran on this pass
  };

  bool place(double at, std::unique_ptr<TweenBase> tween);
  void move(Item& item, double head, bool forward);

  std::vector<Item> items_;
  double head_ = 0;
  double lastStart_ = 0;  // start of the item (or interval) added last: where join puts the next
  int rendering_ = 0;
};

}  // namespace lantern
