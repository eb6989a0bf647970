#pragma once
// Commands a tool offers through its state. A class takes part in equality only with the fields
// it lists itself; the base lists none.
#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/value.h"

namespace annotation_editor {

class ToolAction : public ValueObject {};

// An action that can be shown but not triggered.
class DisablableToolAction : public ToolAction {
 public:
  virtual bool isAvailable() const = 0;
};

// Confirm and finish the tool's current work; the Enter key triggers it.
class ToolActionDone : public DisablableToolAction {
 public:
  explicit ToolActionDone(bool isAvailable = true) : isAvailable_(isAvailable) {}
  bool isAvailable() const override { return isAvailable_; }

 private:
  bool isAvailable_;
};

// Complete the current step; the Enter key triggers it.
class ToolActionCompleteStep : public ToolAction {};
class ToolActionGoBack : public ToolAction {};
class ToolActionRemoveFigure : public ToolAction {};
class ToolActionSelectAll : public ToolAction {};
class ToolActionSelectNone : public ToolAction {};
class ToolActionInvertSelection : public ToolAction {};
class ToolActionSwapDirection : public ToolAction {};
class ToolActionStartEditing : public ToolAction {};
class ToolActionCopy : public ToolAction {};

class ToolActionToggleEdgeCurve : public ToolAction {
 public:
  explicit ToolActionToggleEdgeCurve(bool curved) : curved_(curved) {}
  bool curved() const { return curved_; }

 private:
  bool curved_;
};

class ToolActionToggleMoveMode : public ToolAction {
 public:
  explicit ToolActionToggleMoveMode(bool moveModeOn) : moveModeOn_(moveModeOn) {}
  bool moveModeOn() const { return moveModeOn_; }

 private:
  bool moveModeOn_;
};

// The user picks one of the options; it returns through onToolActionOptionSelected. Views know
// the options by text keys and hand back the option of the chosen key.
class ToolActionWithOptionsBase : public ToolAction {
 public:
  // The option whose key is `key`, or none.
  virtual std::optional<std::any> optionForKey(const std::string& key) const = 0;
};

template <typename Option>
class ToolActionWithOptions : public ToolActionWithOptionsBase {
 public:
  virtual std::vector<Option> options() const = 0;
  // A text key of the option, unique among the options.
  virtual std::string optionKey(const Option& option) const = 0;
  std::optional<std::any> optionForKey(const std::string& key) const override {
    for (const auto& option : options()) {
      if (optionKey(option) == key) return std::any(option);
    }
    return std::nullopt;
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return options() == sameClass<ToolActionWithOptions>(other).options();
  }
};

// Base of the typed values that the UI collects for an action with configuration.
class ToolActionConfig : public ValueObject {};

// The UI collects a typed value and sends it with onToolActionWithConfigSelected.
class ToolActionWithConfigBase : public ToolAction {};
template <typename Config>
class ToolActionWithConfig : public ToolActionWithConfigBase {
 public:
  using ConfigType = Config;
};

// The UI asks for confirmation before sending the action.
class ToolActionWithConfirmation : public ToolAction {
 public:
  virtual std::string confirmationTitle() const = 0;
  virtual std::string confirmationText() const = 0;
};

// An action described by a plain record of fields, compared as a whole.
template <typename Fields, typename Base = ToolAction>
class ToolActionWithFields : public Base {
 public:
  explicit ToolActionWithFields(Fields fields) : fields_(std::move(fields)) {}
  const Fields& fields() const { return fields_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return Base::sameFields(other) && fields_ == sameClass<ToolActionWithFields>(other).fields_;
  }

 private:
  Fields fields_;
};

// An action that can be shown but not triggered, with its fields; `Fields` has `isAvailable`.
template <typename Fields>
class DisablableToolActionWithFields : public ToolActionWithFields<Fields, DisablableToolAction> {
 public:
  using ToolActionWithFields<Fields, DisablableToolAction>::ToolActionWithFields;
  bool isAvailable() const override { return this->fields().isAvailable; }
};

struct Availability {
  bool isAvailable = true;
  friend bool operator==(const Availability&, const Availability&) = default;
};

// Whether Enter triggers the action.
inline bool isEnterAction(const ToolAction& action) {
  return dynamic_cast<const ToolActionCompleteStep*>(&action) ||
         dynamic_cast<const ToolActionDone*>(&action);
}

}  // namespace annotation_editor
