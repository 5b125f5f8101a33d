#pragma once
// A tween of one value of type T, written through a setter.
//
// The start value is read through the getter when the tween leaves its delay (so whatever moved
// the value in the meantime is where the tween starts from), or given up front. Any T with an
// `interpolate(T, T, float)` overload works: numbers here, vectors and colours in view_tweens.h.
#include <functional>
#include <utility>

#include "platform/anim/interpolate.h"
#include "platform/anim/tween_base.h"

namespace lantern {

template <class T>
class ValueTween final : public TweenBase {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T to, double duration)
      : TweenBase(duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  ValueTween(Setter setter, T from, T to, double duration)
      : TweenBase(duration), setter_(std::move(setter)), from_(from), to_(to) {}

  void setRelative(bool relative) override { relative_ = relative; }

 protected:
  void begin() override {
    if (getter_) from_ = getter_();
    if constexpr (requires(T a, T b) { a + b; }) {
      if (relative_) to_ = from_ + to_;
    }
  }

  void render(double position) override {
    const double cycle = cycleDuration();
    const float t = cycle <= 0 || position >= cycle ? 1.0f : static_cast<float>(position / cycle);
    setter_(interpolate(from_, to_, ease(easeCurve(), t)));
  }

 private:
  Getter getter_;
  Setter setter_;
  T from_{};
  T to_;
  bool relative_ = false;
};

}  // namespace lantern
