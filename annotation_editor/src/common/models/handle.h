#pragma once
// Handles: points a tool publishes in its state for the user to tap, drag or open actions on.
#include <QPointF>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/value.h"

namespace annotation_editor {

// An action offered in a handle's action menu.
class HandleAction : public ValueObject {};

class Handle : public ValueObject {
 public:
  Handle(std::string uid, bool selected) : uid_(std::move(uid)), selected_(selected) {}

  const std::string& uid() const { return uid_; }
  bool selected() const { return selected_; }
  // Paint order of the handle's board component.
  virtual int handleOrderInUi() const { return 50; }
  // The same handle with only the selected flag replaced.
  virtual Value<Handle> copyWith(bool selected) const = 0;
  std::string describe() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;
  // For copyWith on a fresh copy only: handles are immutable once shared.
  void setSelected(bool selected) { selected_ = selected; }

 private:
  std::string uid_;
  bool selected_;
};

// A handle that offers handle actions.
class HasActions {
 public:
  virtual ~HasActions() = default;
  virtual const std::vector<Value<HandleAction>>& actions() const = 0;
};

// A vertex handle of the polygon tool.
class DefaultHandle : public Handle, public HasActions {
 public:
  DefaultHandle(std::string uid, bool selected, QPointF position,
                std::vector<Value<HandleAction>> actions = {})
      : Handle(std::move(uid), selected), position_(position), actions_(std::move(actions)) {}

  QPointF position() const { return position_; }
  const std::vector<Value<HandleAction>>& actions() const override { return actions_; }
  Value<Handle> copyWith(bool selected) const override {
    return makeValue<DefaultHandle>(uid(), selected, position_, actions_);
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return Handle::sameFields(other) && position_ == sameClass<DefaultHandle>(other).position_;
  }

 private:
  QPointF position_;
  std::vector<Value<HandleAction>> actions_;
};

// Alignment within a view: x and y from -1 to 1.
struct Alignment {
  double x = 0;
  double y = 0;
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

// The aim of the polygon tool in centre-reticle placement mode.
class AimingScreenSpaceHandle : public Handle {
 public:
  AimingScreenSpaceHandle(std::string uid, bool selected, Alignment aimAlignment)
      : Handle(std::move(uid), selected), aimAlignment_(aimAlignment) {}

  Alignment aimAlignment() const { return aimAlignment_; }
  Value<Handle> copyWith(bool selected) const override {
    return makeValue<AimingScreenSpaceHandle>(uid(), selected, aimAlignment_);
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return Handle::sameFields(other) &&
           aimAlignment_ == sameClass<AimingScreenSpaceHandle>(other).aimAlignment_;
  }

 private:
  Alignment aimAlignment_;
};

// Handles placed in the 3D scene.
class Handle3d : public Handle {
 public:
  using Handle::Handle;
};

// Base of the handles that the 3D tools let the user drag.
class InteractiveHandle3d : public Handle3d {
 public:
  using Handle3d::Handle3d;
};

}  // namespace annotation_editor
