/*
 * Keeps the items sorted by start time and drives them from one playhead. place() is the way in
 * for tweens and callbacks; render() walks the list and move() turns the playhead into each item's
 * local time. `rendering_` counts nested walks, and place() and prependInterval() refuse to change
 * the items while it is above zero.
 */
#include "platform/anim/sequence_core.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace lantern {

namespace {

// A callback on the timeline: a zero-length item whose completion is the call.
class CallbackItem final : public TweenBase {
 public:
  explicit CallbackItem(Callback fn) : TweenBase(0) { setOnComplete(std::move(fn)); }

 protected:
  void render(double) override {}
};

}  // namespace

bool SequenceCore::place(double at, std::unique_ptr<TweenBase> tween) {
  if (rendering_ > 0) {
    spdlog::warn("[Sequence] items cannot be added while the sequence is playing them");
    return false;
  }
  if (at < 0) at = 0;
  if (tween->loops() < 0) {
    // A forever-looping item would make the sequence endless; inside a sequence it plays once.
    spdlog::warn("[Sequence] an item set to loop forever plays once inside a sequence");
    tween->setLoops(1, tween->loopType());
  }
  tween->markNested();
  lastStart_ = at;
  // The sequence lasts until its latest end: with a duration of 2, a 1 s tween appended at 2 makes
  // it 3, and a 0.5 s tween then joined at 2 leaves it at 3.
  duration_ = std::max(duration_, at + tween->totalDuration());
  // Keep start order; an item inserted at the same time as others goes after them.
  auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                              [](double t, const Item& item) { return t < item.start; });
  items_.insert(pos, Item{at, std::move(tween)});
  return true;
}

bool SequenceCore::append(std::unique_ptr<TweenBase> tween) {
  return place(duration_, std::move(tween));
}

bool SequenceCore::join(std::unique_ptr<TweenBase> tween) {
  return place(lastStart_, std::move(tween));
}

bool SequenceCore::insert(double at, std::unique_ptr<TweenBase> tween) {
  return place(at, std::move(tween));
}

void SequenceCore::appendInterval(double seconds) {
  // The gap counts as the last item: after appendInterval(2) on a 3 s sequence, join() places at 3
  // and append() at 5.
  lastStart_ = duration_;
  if (seconds > 0) duration_ += seconds;
}

void SequenceCore::prependInterval(double seconds) {
  if (seconds <= 0 || rendering_ > 0) return;
  for (Item& item : items_) item.start += seconds;
  duration_ += seconds;
  lastStart_ += seconds;
}

bool SequenceCore::insertCallback(double at, Callback fn) {
  return place(at, std::make_unique<CallbackItem>(std::move(fn)));
}

void SequenceCore::move(Item& item, double head, bool forward) {
  TweenBase& t = *item.tween;
  // An item whose target was destroyed goes quiet; the rest of the sequence plays on.
  if (!t.isActive()) return;
  double local = head - item.start;
  if (local < -kTweenTimeEpsilon) {
    if (item.last == kUntouched || item.last == kBefore) return;
    t.park();
    item.last = kBefore;
    item.done = false;
    return;
  }
  local = std::clamp(local, 0.0, t.totalDuration());
  // For a 0.5 s item starting at 1, playheads 1.7 and 2 both clamp to 0.5, so the second changes
  // nothing. The negative markers in `last` never equal a clamped time, so a first visit always
  // gets through.
  if (local == item.last) return;
  item.last = local;
  if (t.seek(local)) {
    if (!item.done && forward) {
      item.done = true;
      t.fireComplete();
    }
  } else {
    item.done = false;
  }
}

void SequenceCore::render(double position) {
  ++rendering_;
  const bool forward = position >= head_;
  head_ = position;
  if (forward) {
    // isActive() is tested before each item because a completion callback may end the sequence
    // midway.
    for (std::size_t i = 0; i < items_.size() && isActive(); ++i) move(items_[i], position, true);
  } else {
    for (std::size_t i = items_.size(); i-- > 0 && isActive();) move(items_[i], position, false);
  }
  --rendering_;
}

// Parks the reached items, last to first, and clears `done` so their completions can fire again on
// the next pass.
void SequenceCore::rewind() {
  ++rendering_;
  for (std::size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.last == kUntouched || item.last == kBefore || !item.tween->isActive()) continue;
    item.tween->park();
    item.last = kBefore;
    item.done = false;
  }
  head_ = 0;
  --rendering_;
}

}  // namespace lantern
