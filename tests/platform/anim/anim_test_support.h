#pragma once
// Shared fixture of the tween tests: a hand-driven runner on a fake frame clock, and targets that
// hold plain values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/tween.h"

namespace lantern::testing_anim {

// Something tweens can target: a float and an int, plus how often each was written.
struct Holder : Trackable {
  float value = 0;
  int count = 0;
  int writes = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  // One frame `seconds` after the previous one; the time is summed like a fake clock sums steps.
  void step(double seconds) {
    now_ += seconds;
    runner_.update(now_);
  }
  // A frame at the current time (the frame a tween is made in).
  void frame() { runner_.update(now_); }
  double now() const { return now_; }

  Tween floatTween(Holder& h, float to, double duration) {
    return tweenFloat(
        h, [&h] { return h.value; },
        [&h](float v) {
          h.value = v;
          ++h.writes;
        },
        to, duration);
  }

  // Appends to log_ when called.
  std::function<void()> note(std::string what) {
    return [this, what] { log_.push_back(what); };
  }

  TweenRunner runner_;
  double now_ = 0;
  std::vector<std::string> log_;
};

}  // namespace lantern::testing_anim
