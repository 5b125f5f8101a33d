#pragma once
// A list of callbacks fired in subscription order.
//
// Subscribing returns an id; unsubscribing takes it back. Both are safe from inside a callback that
// the list is firing: a subscriber added during a fire is first called by the next fire, and one
// removed during a fire is not called again, not even later in the same fire. Firing an empty list
// does nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace lantern {

using SubscriptionId = std::uint64_t;

template <class... Args>
class EventList {
 public:
  using Callback = std::function<void(Args...)>;

  SubscriptionId subscribe(Callback callback) {
    SubscriptionId id = ++lastId_;
    entries_.push_back(Entry{id, std::move(callback), true});
    return id;
  }

  // Removing an id that is not (or no longer) subscribed does nothing.
  void unsubscribe(SubscriptionId id) {
    for (Entry& e : entries_) {
      if (e.id == id && e.live) {
        e.live = false;
        removed_ = true;
      }
    }
    if (firing_ == 0) compact();
  }

  void fire(Args... args) {
    ++firing_;
    // Only the entries present when the fire began; callbacks may append while we walk.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!entries_[i].live) continue;
      // Called in place: entries stay where they are while a fire runs (a deque keeps them put
      // when callbacks append, and removal waits for the end of the fire).
      entries_[i].callback(args...);
    }
    if (--firing_ == 0) compact();
  }

  void clear() {
    for (Entry& e : entries_) e.live = false;
    removed_ = !entries_.empty();
    if (firing_ == 0) compact();
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.live ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    SubscriptionId id;
    Callback callback;
    bool live;
  };

  // Fires come every frame and removals seldom: the list is only walked when one happened.
  void compact() {
    if (!removed_) return;
    removed_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }

  std::deque<Entry> entries_;
  SubscriptionId lastId_ = 0;
  int firing_ = 0;
  bool removed_ = false;  // an entry went dead since the last compact
};

}  // namespace lantern
