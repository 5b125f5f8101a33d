#pragma once
// The frame loop and the owner of the view tree, timer calls and routines.
//
// One Engine per app (tests make their own, with a FakeClock). Everything runs on the thread that
// calls frame(). Each frame runs these phases in order:
//   Input    phase hooks (the input system polls and dispatches pointers here)
//   Update   pending start()s, then update() of every enabled component on a shown view, in
//            creation order; then the Update hooks
//   Fixed    as many fixed steps of kFixedStep as the time since start calls for (at most
//            kMaxFixedStepsPerFrame; steps beyond that are dropped, not owed); each step calls
//            fixedUpdate() in creation order, then the Fixed hooks
//   Timers   timer calls due, then routines due (see routine.h), then the Timers hooks
//   Tweens   phase hooks (the tween runner)
//   Destroy  onDisable/onDestroy of what was destroyed this frame, then it is freed (repeated
//            while those hooks destroy more); then the Destroy hooks
//   Render   phase hooks (the renderer)
// time() is the seconds from the engine's creation to the start of the current frame; it does not
// change within a frame. deltaTime() is the difference to the previous frame (0 before the first).
//
// Frames on demand. Whoever runs the frames may ask nextFrameDue() and sleep until then, so a game
// at rest runs no frames and costs nothing (the window loop does, and so does a headless run on
// the fake clock, which lets time pass without a frame when none is due; tests step frames by
// hand). A frame is due
//  - when something asked for one with requestFrame(): a tween or particle that moves, input that
//    arrived, a poll that must go on. Asked during frame N it means frame N+1 (or `within` seconds
//    later); asked between frames, the next one;
//  - when a timer call or a routine's seconds() wait comes due; a routine waiting for nextFrame(),
//    an until() condition or a start that has not run yet makes every frame due while it waits;
//  - when work is left over: a start() pending, a destroyed object not freed yet, a routine that
//    ended (another may wait for it);
//  - when another thread called wake().
// A component that changes what is drawn from its update() (anything not driven by the above)
// calls requestFrame() while it does. Fixed steps run only in frames: at rest there are none.
// Something that moves slowly in the background (a glow breathing forever) asks with
// requestAmbientFrame() instead: its frames come at its own low rate, and a frame run for nothing
// but such a request reports ambientFrame(), so whoever runs the frames knows the picture changed
// only by that and need not look again at once (see the window loop).
// The first frame after a rest (the frame before it asked for no frame that soon) reports at most
// kRestDeltaTime as its deltaTime(), as if frames had run all along: something that starts moving
// in it by deltaTime (a coin flying off) starts smoothly instead of jumping by the length of the
// rest. time() is not affected, so timers and routines keep their times.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/event_list.h"
#include "platform/core/routine.h"
#include "platform/core/timers.h"
#include "platform/core/view.h"

namespace lantern {

enum class Phase { Input, Update, Fixed, Timers, Tweens, Destroy, Render };
inline constexpr int kPhaseCount = 7;

class Engine {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr int kMaxFixedStepsPerFrame = 10;
  static constexpr double kRestDeltaTime = 1.0 / 60;
  // The canvas reference size the root view starts with.
  static constexpr Vec2 kReferenceSize{1080, 1920};

  explicit Engine(Clock& clock);
  // Destroys every view (their components get onDisable/onDestroy as usual) before returning,
  // so whatever those hooks reach (a tween runner, a test's log) must outlive the engine.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The canvas: centred pivot and anchors, size kReferenceSize until the canvas scaler says else.
  View& root() { return *root_; }
  const View& root() const { return *root_; }
  View* find(std::string_view path) const { return root_->find(path); }

  // One frame: every phase in order. Not re-entrant (a nested call is ignored and logged).
  void frame();
  // Hooks of a phase run in the order they were added; safe to add/remove from inside a hook.
  SubscriptionId addPhaseHook(Phase phase, std::function<void()> fn);
  void removePhaseHook(Phase phase, SubscriptionId id);
  // True while frame() runs; currentPhase() is the phase being run (the last one outside).
  bool inFrame() const { return inFrame_; }
  Phase currentPhase() const { return phase_; }

  // See "Frames on demand" above. `within` (seconds, >= 0) lets a poll ask for a later frame.
  void requestFrame(double within = 0);
  // A frame `within` seconds from now (>= 0) for an ambient movement only (see above).
  void requestAmbientFrame(double within);
  // True in (and after) a frame that ran only because an ambient frame was due.
  bool ambientFrame() const { return ambientFrame_; }
  // What made each frame due, counted since the engine was made (the first cause that holds, in
  // this order), so a game that does not rest can be asked why: "requested 120, ambient 150,
  // ..." (the window's SIGUSR1 line and the end of a scenario print it).
  enum class FrameCause { Work, Woken, Requested, Timer, Routine, Ambient, Nothing };
  static constexpr int kFrameCauseCount = 7;
  std::uint64_t framesFor(FrameCause cause) const { return frameCauses_[static_cast<int>(cause)]; }
  std::string describeFrameCauses() const;
  // Engine time (the scale of time()) at which the next frame is due: <= now() means at once,
  // +infinity means nothing will change until an event or a wake().
  double nextFrameDue() const;
  // Engine time right now; time() stays at the start of the current frame.
  double now() const { return clock_.now() - start_; }
  // Thread-safe: a worker handed something over for the next frame. Marks a frame due and calls
  // the waker (set by whoever sleeps on nextFrameDue(), e.g. to push an event that ends its wait).
  void wake();
  void setWaker(std::function<void()> waker);

  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  std::uint64_t frameCount() const { return frameCount_; }
  // Time of the fixed step being run (or of the last one): steps * kFixedStep.
  double fixedTime() const { return static_cast<double>(fixedSteps_) * kFixedStep; }
  Clock& clock() const { return clock_; }

  // The app went to the background (true) or came back (false) / lost or got focus. Reaches
  // every awoken, not destroyed component (onApplicationPause / onApplicationFocus), then the
  // listeners added here.
  void pauseApp(bool paused);
  void focusApp(bool focused);
  bool appPaused() const { return paused_; }
  bool appFocused() const { return focused_; }
  SubscriptionId onAppPause(std::function<void(bool)> fn) {
    return pauseListeners_.subscribe(std::move(fn));
  }
  void removeAppPauseListener(SubscriptionId id) { pauseListeners_.unsubscribe(id); }

  // The one generator all game randomness draws from. Seeded with a fixed value at creation;
  // the app seeds it from the time at start-up, tests seed what they need.
  std::mt19937& random() { return random_; }
  void seed(std::uint64_t n);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int randomRange(int minInclusive, int maxExclusive);
  // Uniform in [min, max].
  float randomRange(float min, float max);

  // Process-wide: game statics register how to clear themselves, and resetStatics() clears them
  // all (test fixtures call it first so every test starts clean). Registrations stay.
  static SubscriptionId onReset(std::function<void()> fn);
  static void removeOnReset(SubscriptionId id);
  static void resetStatics();

  // Changes screens: destroys every child of the root that is not persistent.
  void clearScreen();

  // Routines that belong to no component (they live until they finish or are stopped).
  RoutineHandle startRoutine(Routine routine) {
    return routines_.start(std::move(routine), nullptr);
  }
  void stopRoutine(RoutineHandle handle) { routines_.stop(handle); }
  bool isRoutineRunning(RoutineHandle handle) const { return routines_.isRunning(handle); }
  std::size_t runningRoutineCount() const { return routines_.runningCount(); }
  // Components that are registered and not destroyed.
  std::size_t componentCount() const;

  // Machinery for View and Component.
  detail::RoutineScheduler& routines() { return routines_; }
  detail::TimerQueue& timers() { return timers_; }

 private:
  // nextFrameDue() leaving out the ambient requests.
  double dueForWork() const;
  FrameCause causeAt(double t) const;
  friend class View;
  friend class Component;

  void registerComponent(Component& c);
  void requestStart(Component& c);
  void listLive(Component& c);  // c went live: into the update lists it may need
  void unlistLive() { updatersStale_ = fixedStale_ = true; }
  static void listInOrder(std::vector<Component*>& list, Component& c, std::size_t& cursor);
  void bury(std::unique_ptr<View> view);
  void bury(std::unique_ptr<Component> component);
  void runUpdate();
  void runFixed();
  void runTimers();
  void runDestroy();
  void finalize(Component& c);
  void runHooks(Phase phase);

  Clock& clock_;
  double start_;
  double time_ = 0;
  double deltaTime_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t fixedSteps_ = 0;
  std::uint64_t lastCreationIndex_ = 0;
  bool inFrame_ = false;
  Phase phase_ = Phase::Input;
  bool paused_ = false;
  bool focused_ = true;
  bool shuttingDown_ = false;
  double requestedBy_;  // engine time by which a frame was asked for; +infinity when none
  double ambientBy_;    // the same for ambient movements only
  bool ambientFrame_ = false;
  std::array<std::uint64_t, kFrameCauseCount> frameCauses_{};
  std::atomic<bool> woken_{false};
  std::mutex wakerMutex_;
  std::function<void()> waker_;

  detail::RoutineScheduler routines_;
  detail::TimerQueue timers_;
  std::unique_ptr<View> root_;
  std::vector<Component*> registry_;  // creation order
  // The live components not known to have no update() / fixedUpdate(), in creation order (the
  // registry's order). Most components sit disabled on hidden panels: the frame walks only these.
  // One that leaves the live state stays listed (and skipped) until the list is next pruned.
  std::vector<Component*> updaters_, fixedUpdaters_;
  static constexpr std::size_t kNoWalk = static_cast<std::size_t>(-1);
  std::size_t updateCursor_ = kNoWalk, fixedCursor_ = kNoWalk;  // the entry being run in a walk
  bool updatersStale_ = false, fixedStale_ = false;  // a listed component left the live state
  std::vector<Component*> pendingStart_;             // went live, start() not yet run
  std::vector<std::unique_ptr<View>> deadViews_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  EventList<> hooks_[kPhaseCount];
  EventList<bool> pauseListeners_;
  std::mt19937 random_;
};

}  // namespace lantern
