#pragma once
// The engine's queue of timer calls (Component::invoke and friends). Internal to the engine: game
// code schedules through its component.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Component;

namespace detail {

class TimerQueue {
 public:
  static constexpr double kTimeEpsilon = 1e-9;

  void schedule(Component* owner, std::string name, double due, double rate, bool repeating,
                std::function<void()> fn);
  // Cancels by owner; an empty name cancels every call of the owner. Returns how many died.
  int cancel(const Component* owner, std::string_view name, bool allNames);
  bool pending(const Component* owner, std::string_view name, bool anyName) const;
  std::size_t size() const;

  // Runs the calls due at `time`, in due order; calls scheduled while this runs wait for the next.
  void fireDue(double time);
  void setPass(std::uint64_t pass) { pass_ = pass; }
  // The earliest time a live call is due (the frame at or after it runs it); +infinity when none.
  double nextDue() const;

 private:
  struct Timer {
    std::uint64_t seq;
    Component* owner;
    std::string name;
    double due;
    double rate;
    bool repeating;
    bool dead;
    std::uint64_t earliestPass;
    std::function<void()> fn;
  };
  void compact();

  std::vector<Timer> timers_;
  std::uint64_t lastSeq_ = 0;
  std::uint64_t pass_ = 0;
  bool firing_ = false;
};

}  // namespace detail
}  // namespace lantern
