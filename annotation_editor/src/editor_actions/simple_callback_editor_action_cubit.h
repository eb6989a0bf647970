#pragma once
// Editor actions that only run a callback of their host: a press is a pulse of `activated`
// (false, true, false) and the provider runs the callback on the rising edge, once per press.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "annotation_editor/src/editor_actions/editor_action_config.h"

namespace annotation_editor {

class SimpleCallbackEditorActionState : public EditorActionCubitState {
 public:
  SimpleCallbackEditorActionState(std::string id, bool isAvailable, bool activated)
      : EditorActionCubitState(std::move(id), isAvailable), activated_(activated) {}
  bool activated() const { return activated_; }
  Value<EditorActionCubitState> copyWith(std::optional<bool> activated, std::optional<bool> isAvailable) const {
    return makeValue<SimpleCallbackEditorActionState>(id(), isAvailable.value_or(this->isAvailable()),
                                                      activated.value_or(activated_));
  }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<SimpleCallbackEditorActionState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    return EditorActionCubitState::sameFields(other) &&
           activated_ == sameClass<SimpleCallbackEditorActionState>(other).activated_;
  }

 private:
  bool activated_;
};

class SimpleCallbackEditorActionCubit : public EditorActionCubit {
 public:
  SimpleCallbackEditorActionCubit(AvailabilityCheck isAvailable, std::string id)
      : EditorActionCubit(makeValue<SimpleCallbackEditorActionState>(std::move(id), true, false),
                          std::move(isAvailable)) {}
  QCoro::Task<> onTriggered() override;
  bool activated() const { return stateAs<SimpleCallbackEditorActionState>(state()).activated(); }
};

// The skip and next actions of the demonstration editor; always available.
class DemoSkipEditorActionCubit : public SimpleCallbackEditorActionCubit {
 public:
  DemoSkipEditorActionCubit() : SimpleCallbackEditorActionCubit(nullptr, "DemoSkipEditorActionCubit") {}
};
class DemoNextEditorActionCubit : public SimpleCallbackEditorActionCubit {
 public:
  DemoNextEditorActionCubit() : SimpleCallbackEditorActionCubit(nullptr, "DemoNextEditorActionCubit") {}
};

// Owns a callback action (created on first use, closed with the provider) and runs the host's
// callback once per press.
template <typename C>
class SimpleCallbackEditorActionCubitProvider {
 public:
  SimpleCallbackEditorActionCubitProvider(std::function<void()> callback, std::function<std::shared_ptr<C>()> create)
      : callback_(std::move(callback)), create_(std::move(create)) {}
  ~SimpleCallbackEditorActionCubitProvider() {
    if (cubit_) cubit_->close();
  }
  SimpleCallbackEditorActionCubitProvider(const SimpleCallbackEditorActionCubitProvider&) = delete;
  SimpleCallbackEditorActionCubitProvider& operator=(const SimpleCallbackEditorActionCubitProvider&) = delete;

  const std::shared_ptr<C>& cubit() {
    if (!cubit_) {
      cubit_ = create_();
      wasActivated_ = cubit_->activated();
      subscription_ = cubit_->listen([this](const Value<EditorActionCubitState>& next) {
        const bool activated = stateAs<SimpleCallbackEditorActionState>(next).activated();
        const bool rising = activated && !wasActivated_;
        wasActivated_ = activated;
        if (rising && callback_) callback_();
      });
    }
    return cubit_;
  }

 private:
  std::function<void()> callback_;
  std::function<std::shared_ptr<C>()> create_;
  std::shared_ptr<C> cubit_;
  platform::Subscription subscription_;
  bool wasActivated_ = false;
};

// The "Isolate selection" action: each trigger flips `isolateSelection`.
class IsolateSelectionEditorActionState : public EditorActionCubitState {
 public:
  static constexpr const char* kId = "IsolateSelectionEditorAction";
  IsolateSelectionEditorActionState(bool isAvailable, bool isolateSelection)
      : EditorActionCubitState(kId, isAvailable), isolateSelection_(isolateSelection) {}
  bool isolateSelection() const { return isolateSelection_; }

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<IsolateSelectionEditorActionState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    return EditorActionCubitState::sameFields(other) &&
           isolateSelection_ == sameClass<IsolateSelectionEditorActionState>(other).isolateSelection_;
  }

 private:
  bool isolateSelection_;
};

class IsolateSelectionEditorActionCubit : public EditorActionCubit {
 public:
  // The host passes the check that its lidar segmentation tool is the active figure tool.
  explicit IsolateSelectionEditorActionCubit(AvailabilityCheck isAvailable)
      : EditorActionCubit(makeValue<IsolateSelectionEditorActionState>(false, false), std::move(isAvailable)) {}
  QCoro::Task<> onTriggered() override;
};

// Owns an isolate-selection action and tells the host every change of the isolation flag.
class IsolateSelectionEditorActionCubitProvider {
 public:
  IsolateSelectionEditorActionCubitProvider(std::function<void(bool)> onIsolationChanged,
                                            EditorActionCubit::AvailabilityCheck segmentationToolIsActive);
  ~IsolateSelectionEditorActionCubitProvider();
  const std::shared_ptr<IsolateSelectionEditorActionCubit>& cubit() const { return cubit_; }

 private:
  std::shared_ptr<IsolateSelectionEditorActionCubit> cubit_;
  platform::Subscription subscription_;
  bool isolated_ = false;
};

}  // namespace annotation_editor
