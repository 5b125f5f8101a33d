#pragma once
// Where the engine's time comes from. The window uses the steady clock; tests and headless runs
// use FakeClock and step it by hand, so every timed behaviour can be checked to the frame.
#include <chrono>

namespace lantern {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary, fixed origin; never goes backwards.
  virtual double now() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double now() const override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(double start = 0) : now_(start) {}
  double now() const override { return now_; }
  // Negative steps are ignored: time does not run backwards.
  void step(double seconds) {
    if (seconds > 0) now_ += seconds;
  }

 private:
  double now_;
};

}  // namespace lantern
