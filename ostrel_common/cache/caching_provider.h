#pragma once
// One value per key, made by a factory on the first request and kept for the provider's
// lifetime (nothing is evicted). The base of the providers that keep one state holder per
// dataset, sequence, item or module.
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace ostrel_common {

template <class K, class V, class Hash = std::hash<K>>
class CachingProvider {
 public:
  using Factory = std::function<V(const K&)>;

  explicit CachingProvider(Factory factory) : factory(std::move(factory)) {}
  virtual ~CachingProvider() = default;

  // The value of the key, made by the factory on the first request. A factory that gives no
  // value (an empty pointer or function) fails, and nothing is stored.
  V& get(const K& key) {
    auto it = entries.find(key);
    if (it == entries.end()) {
      V value = factory(key);
      if constexpr (std::is_constructible_v<bool, const V&>) {
        if (!static_cast<bool>(value)) throw std::logic_error("CachingProvider factory returned no value");
      }
      it = entries.emplace(key, std::move(value)).first;
    }
    return it->second;
  }

  // Seeds the key with a value built elsewhere; a key already present keeps its value and
  // `make` is not called.
  void putToCache(const K& key, const std::function<V()>& make) {
    if (!entries.contains(key)) entries.emplace(key, make());
  }

 protected:
  Factory factory;
  std::unordered_map<K, V, Hash> entries;
};

}  // namespace ostrel_common
