#pragma once
// Immutable polymorphic values shared between tools, the editor and the views.
//
// Two values are equal when they are of exactly the same class and the fields that class
// lists are equal. A class lists its fields in `sameFields`, which is only ever called with an
// object of its own exact class, and first asks its base class.
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace annotation_editor {

// Readable name of a class, for messages.
std::string typeName(std::type_index type);

class ValueObject {
 public:
  virtual ~ValueObject() = default;
  // Text shown in messages about this value; the class name unless a class says more.
  virtual std::string describe() const { return typeName(typeid(*this)); }

  friend bool operator==(const ValueObject& a, const ValueObject& b) {
    return &a == &b || (typeid(a) == typeid(b) && a.sameFields(b));
  }

 protected:
  virtual bool sameFields(const ValueObject& /*other*/) const { return true; }
};

// A shared, immutable value of class T or a subclass. Copying shares the object; equality is
// value equality of the objects (two empty handles are equal).
template <typename T>
class Value {
 public:
  Value() = default;
  Value(std::shared_ptr<const T> object) : object_(std::move(object)) {}  // NOLINT: implicit
  template <typename U>
  Value(const Value<U>& other) : object_(other.shared()) {}  // NOLINT: implicit upcast

  explicit operator bool() const { return static_cast<bool>(object_); }
  const T& operator*() const { return *object_; }
  const T* operator->() const { return object_.get(); }
  const T* get() const { return object_.get(); }
  const std::shared_ptr<const T>& shared() const { return object_; }

  // The object as class U when it is one, else nullptr.
  template <typename U>
  const U* as() const {
    return dynamic_cast<const U*>(object_.get());
  }
  template <typename U>
  Value<U> cast() const {
    return Value<U>(std::dynamic_pointer_cast<const U>(object_));
  }
  bool sameObject(const Value& other) const { return object_ == other.object_; }
  std::type_index type() const {
    const T& object = *object_;
    return typeid(object);
  }

  friend bool operator==(const Value& a, const Value& b) {
    if (a.object_ == b.object_) return true;
    if (!a.object_ || !b.object_) return false;
    return static_cast<const ValueObject&>(*a.object_) == static_cast<const ValueObject&>(*b.object_);
  }

 private:
  std::shared_ptr<const T> object_;
};

template <typename T, typename... Args>
Value<T> makeValue(Args&&... args) {
  return Value<T>(std::make_shared<const T>(std::forward<Args>(args)...));
}

// Casts for sameFields: the caller has checked the exact class already.
template <typename T>
const T& sameClass(const ValueObject& other) {
  return static_cast<const T&>(other);
}

}  // namespace annotation_editor
