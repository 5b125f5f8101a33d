#pragma once
// The last few entries of something that happens again and again (sounds played, tracks started),
// kept for tests and scenarios to read back. Once full, each new entry pushes out the oldest, so
// a run of any length holds the same small amount.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace lantern {

template <class T>
class RecentList {
 public:
  using value_type = T;
  using const_iterator = typename std::deque<T>::const_iterator;
  using iterator = const_iterator;

  // Far more than any test reads back between two clear() calls.
  static constexpr std::size_t kDefaultCapacity = 256;

  explicit RecentList(std::size_t capacity = kDefaultCapacity)
      : capacity_(capacity > 0 ? capacity : 1) {}

  void push_back(T value) {
    if (items_.size() == capacity_) items_.pop_front();
    items_.push_back(std::move(value));
  }
  void clear() { items_.clear(); }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::size_t capacity() const { return capacity_; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  friend bool operator==(const RecentList& a, const std::vector<T>& b) {
    return a.items_.size() == b.size() && std::equal(b.begin(), b.end(), a.items_.begin());
  }

 private:
  std::size_t capacity_;
  std::deque<T> items_;
};

}  // namespace lantern
