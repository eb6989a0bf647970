#pragma once
// A list changed in place, wrapped with a modification counter so that value equality notices
// every change: a wrapper before and after `modify` compares unequal, though both share the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel_common {

template <class T>
class MutableLongIterable {
 public:
  using List = std::vector<T>;

  MutableLongIterable() : list_(std::make_shared<List>()) {}
  explicit MutableLongIterable(std::shared_ptr<List> list, std::int64_t counter = 0)
      : list_(list ? std::move(list) : std::make_shared<List>()), counter_(counter) {}

  const List& list() const { return *list_; }
  std::int64_t counter() const { return counter_; }

  // Changes the shared list in place and returns a wrapper around it with the counter raised.
  MutableLongIterable modify(const std::function<void(List&)>& change) const {
    change(*list_);
    return MutableLongIterable(list_, counter_ + 1);
  }

  bool operator==(const MutableLongIterable& o) const { return counter_ == o.counter_ && list_ == o.list_; }

 private:
  std::shared_ptr<List> list_;
  std::int64_t counter_ = 0;
};

}  // namespace ostrel_common
