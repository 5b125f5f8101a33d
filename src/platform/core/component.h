#pragma once
// Behaviour attached to a view: screen controllers, panels, graphics and input handlers.
//
// Components are made by View::addComponent<T>(args...), which owns them; the engine calls their
// hooks. The view and engine are already known in the constructor (view(), engine()).
//
// Lifecycle, exactly:
//  created   addComponent: if the view is active in the hierarchy, awake() runs at once, then
//            onEnable() if enabled(). On an inactive view awake() waits until the view is first
//            active in the hierarchy. (To fill fields before awake, build under an inactive view
//            and activate it afterwards.)
//  shown     the view becomes active in the hierarchy: awake() if it has not run, then onEnable()
//            if enabled. Views are visited parent first, components in the order they were added.
//            setEnabled(true) on a shown, awoken component calls onEnable() too.
//  before first frame
//            start() runs once, at the start of the Update phase of the first frame in which the
//            component is enabled and shown: every pending start() of that frame runs (in creation
//            order) before any update() of the frame.
//  every frame
//            update() once per frame, in creation order, for enabled components on shown views that
//            existed when the Update phase began (a component added during the Update phase is
//            first updated next frame). fixedUpdate() in each fixed step, only after start().
//  hidden    the view becomes inactive in the hierarchy, or setEnabled(false): onDisable() if
//            onEnable() had been called. Hiding the view also stops the component's routines;
//            timer calls keep running while hidden or disabled.
//  destroyed destroy() (of the component or of its view): from that call on no update, fixed
//            step, timer call, routine or app notification reaches it, getComponent no longer finds
//            it and Weak handles to it read empty. At the end of the frame (Destroy phase) it gets
//            onDisable() if it was enabled and shown, then onDestroy() if it had awoken; then it is
//            freed.
//  app       onApplicationPause / onApplicationFocus reach every awoken component that is not
//            destroyed, shown or not, in creation order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace lantern {

class View;
class Engine;
namespace detail {
class TimerQueue;
}

// What the per-frame walks (drawing, input) look for on a view. A component's class fixes it in
// its constructor, so those walks read a short list per view instead of asking every component
// for its type every frame.
enum class ComponentRole : std::uint8_t { Plain, Graphic, Group, Mask, TouchArea, Layer };
inline constexpr std::size_t kComponentRoleCount =
    static_cast<std::size_t>(ComponentRole::Layer) + 1;

class Component : public Trackable {
 public:
  Component();
  ~Component() override;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The defaults note that the component has no such step, and the engine calls it no more: a
  // screen of a few hundred components, most of them without one, costs nothing per frame.
  virtual void update() { noUpdate_ = true; }
  virtual void fixedUpdate() { noFixedUpdate_ = true; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationFocus(bool /*focused*/) {}

  View& view() const { return *view_; }
  const View* trackedView() const override { return view_; }
  Engine& engine() const { return *engine_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // enabled() and the view active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  // Deferred to the end of the frame; see the lifecycle above.
  void destroy();
  bool isDestroyed() const { return destroyed_; }
  ComponentRole role() const { return role_; }

  // Timer calls, named so they can be cancelled and asked about. The first call comes in the
  // Timers phase of the first frame whose time is >= now + delay (never in the Timers phase that
  // scheduled it); a repeating call then comes every `rate` seconds, at most once per frame (a
  // rate <= 0 means every frame). Calls due in the same frame come in due order, ties in the
  // order they were scheduled. They die with the component, not when it is hidden or disabled.
  void invoke(std::string name, double delay, std::function<void()> fn);
  void invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;
  bool isInvoking() const;

  // Routines owned by this component (see routine.h for the timing rules). Starting one on a view
  // that is inactive in the hierarchy, or on a destroyed component, does nothing and returns an
  // empty handle.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineHandle handle) const;

 protected:
  // Only from the constructor of the class that has the role (before the view lists it).
  explicit Component(ComponentRole role);

 private:
  friend class View;
  friend class Engine;
  friend class detail::RoutineScheduler;
  friend class detail::TimerQueue;

  // Brings onEnable/onDisable (and a pending awake) in line with the current state.
  void refreshLiveState();
  void markDestroyed();

  View* view_ = nullptr;
  Engine* engine_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  int routineCount_ = 0;
  int timerCount_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable delivered, onDisable not yet
  bool started_ = false;
  bool startPending_ = false;
  bool destroyed_ = false;
  bool finalized_ = false;
  bool noUpdate_ = false;       // update() is the default, which does nothing
  bool noFixedUpdate_ = false;  // the same for fixedUpdate()
  bool listedUpdate_ = false;   // in the engine's updaters_ / fixedUpdaters_
  bool listedFixed_ = false;
  ComponentRole role_ = ComponentRole::Plain;
};

}  // namespace lantern
