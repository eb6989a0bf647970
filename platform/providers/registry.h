#pragma once
// The dependency registry: a scoped, type-indexed set of shared services.
//
// The app builds one root registry in a fixed order; pages receive it and read() what they need.
// A child scope sees its parent's entries and may shadow them (e.g. a public preview swaps the
// REST service). Entries are torn down in reverse order of creation (a lazy entry counts from
// when it was created), each with its optional dispose hook, when the scope is destroyed or
// dispose() is called. UI thread only.
//
//   auto root = platform::Registry::createRoot();
//   root->provide<Preferences>(preferences);
//   root->provideLazy<Repository>([](platform::Registry& r) {
//     return std::make_shared<Repository>(r.read<Preferences>());
//   });
//   auto preview = root->createChild();
//   preview->provide<RestService>(publicRest);   // shadows the root's RestService
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace platform {

class ProviderError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// read<T>() of a type no scope provides.
class ProviderNotFoundError : public ProviderError {
 public:
  explicit ProviderNotFoundError(std::string typeName);
  const std::string& typeName() const { return typeName_; }

 private:
  std::string typeName_;
};

class Registry : public std::enable_shared_from_this<Registry> {
 public:
  Registry() = default;
  // A child scope; it keeps its parent alive.
  explicit Registry(std::shared_ptr<Registry> parent) : parent_(std::move(parent)) {}
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  static std::shared_ptr<Registry> createRoot() { return std::make_shared<Registry>(); }
  // Requires this registry to be owned by a std::shared_ptr.
  std::shared_ptr<Registry> createChild() { return std::make_shared<Registry>(shared_from_this()); }

  // Provides an existing instance. Throws ProviderError when this scope already provides T.
  template <typename T>
  void provide(std::shared_ptr<T> instance, std::function<void(T&)> dispose = {}) {
    if (!instance) throw ProviderError("provide<" + typeNameOf<T>() + "> was given no instance");
    Entry entry;
    entry.instance = std::move(instance);
    entry.dispose = eraseDispose(std::move(dispose));
    add(std::type_index(typeid(T)), typeNameOf<T>(), std::move(entry), true);
  }

  // Provides T through `factory(Registry&)` (or `factory()`), called on the first read. The
  // factory receives this scope and may read other entries.
  template <typename T, typename F>
  void provideLazy(F factory, std::function<void(T&)> dispose = {}) {
    Entry entry;
    entry.factory = [f = std::move(factory)](Registry& scope) -> std::shared_ptr<void> {
      std::shared_ptr<T> made;
      if constexpr (std::is_invocable_v<F&, Registry&>) {
        made = f(scope);
      } else {
        made = f();
      }
      return made;
    };
    entry.dispose = eraseDispose(std::move(dispose));
    add(std::type_index(typeid(T)), typeNameOf<T>(), std::move(entry), false);
  }

  // The nearest scope's T, created now when lazy. Throws ProviderNotFoundError when missing.
  template <typename T>
  std::shared_ptr<T> read() {
    auto found = find(std::type_index(typeid(T)));
    if (!found) throw ProviderNotFoundError(typeNameOf<T>());
    return std::static_pointer_cast<T>(found);
  }

  // Like read(), but null when no scope provides T.
  template <typename T>
  std::shared_ptr<T> maybeRead() {
    return std::static_pointer_cast<T>(find(std::type_index(typeid(T))));
  }

  // Whether this scope or a parent provides T (lazy or not).
  template <typename T>
  bool contains() const {
    return containsType(std::type_index(typeid(T)));
  }

  // Tears down every created entry of this scope, newest first, then forgets all entries.
  void dispose();

  Registry* parent() const { return parent_.get(); }

 private:
  struct Entry {
    std::shared_ptr<void> instance;
    std::function<std::shared_ptr<void>(Registry&)> factory;
    std::function<void(void*)> dispose;
    std::uint64_t createdSeq = 0;
    bool creating = false;
    std::string typeName;
  };

  template <typename T>
  static std::function<void(void*)> eraseDispose(std::function<void(T&)> dispose) {
    if (!dispose) return {};
    return [d = std::move(dispose)](void* p) { d(*static_cast<T*>(p)); };
  }

  template <typename T>
  static std::string typeNameOf() {
    return demangle(typeid(T).name());
  }
  static std::string demangle(const char* name);

  void add(std::type_index type, std::string typeName, Entry entry, bool created);
  std::shared_ptr<void> find(std::type_index type);
  bool containsType(std::type_index type) const;

  std::shared_ptr<Registry> parent_;
  std::unordered_map<std::type_index, Entry> entries_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace platform
