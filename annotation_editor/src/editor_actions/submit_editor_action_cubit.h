#pragma once
// Submit: finishes the active figure tool when it may be left and publishes the editor's figures;
// the provider hands them to the host's submit callback.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor_actions/editor_action_config.h"
#include "platform/async/alive_guard.h"

namespace annotation_editor {

class SubmitEditorActionState : public EditorActionCubitState {
 public:
  static constexpr const char* kId = "SubmitEditorAction";
  SubmitEditorActionState(bool isAvailable = false, int submissionCount = 0,
                          std::optional<std::vector<Value<Figure>>> submittedFigures = std::nullopt)
      : EditorActionCubitState(kId, isAvailable),
        submissionCount_(submissionCount),
        submittedFigures_(std::move(submittedFigures)) {}
  int submissionCount() const { return submissionCount_; }
  const std::optional<std::vector<Value<Figure>>>& submittedFigures() const { return submittedFigures_; }
  // Giving figures counts one more submission, so equal lists submitted twice still differ.
  Value<EditorActionCubitState> copyWith(std::optional<bool> isAvailable,
                                         std::optional<std::vector<Value<Figure>>> submittedFigures) const;

 protected:
  std::shared_ptr<EditorActionCubitState> clone() const override {
    return std::make_shared<SubmitEditorActionState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<SubmitEditorActionState>(other);
    return EditorActionCubitState::sameFields(other) && submissionCount_ == o.submissionCount_ &&
           submittedFigures_ == o.submittedFigures_;
  }

 private:
  int submissionCount_;
  std::optional<std::vector<Value<Figure>>> submittedFigures_;
};

class SubmitEditorActionCubit : public EditorActionCubit {
 public:
  // Without a check the action is available when no figure tool is active and the editor holds
  // at least one figure.
  explicit SubmitEditorActionCubit(AvailabilityCheck isAvailable = nullptr);
  QCoro::Task<> onTriggered() override;
  const SubmitEditorActionState& submitState() const { return stateAs<SubmitEditorActionState>(state()); }

 private:
  platform::AliveGuard alive_;
};

// Available when no figure tool is active or the active one may be left now.
bool showSubmitWheneverToolCanBeDeactivated(const EditorCubitState& state);

// Hands every new submission to the host. The callback may be asynchronous (a save to the
// server): when it fails, the editor keeps all its figures and `onSubmitFailed` tells the user;
// an answer that arrives after the provider is gone changes nothing.
class SubmitEditorActionCubitProviderBase {
 public:
  using SubmitCallback = std::function<QCoro::Task<>(std::vector<Value<Figure>>)>;
  using FailureCallback = std::function<void(std::exception_ptr)>;

  SubmitEditorActionCubitProviderBase(SubmitCallback submit, EditorActionCubit::AvailabilityCheck isAvailable,
                                      std::shared_ptr<SubmitEditorActionCubit> existing, FailureCallback onSubmitFailed);
  virtual ~SubmitEditorActionCubitProviderBase();
  SubmitEditorActionCubitProviderBase(const SubmitEditorActionCubitProviderBase&) = delete;
  SubmitEditorActionCubitProviderBase& operator=(const SubmitEditorActionCubitProviderBase&) = delete;

  const std::shared_ptr<SubmitEditorActionCubit>& cubit();
  // Submissions handed to the host whose answer has not arrived yet.
  int pendingSubmissions() const { return pending_; }

 protected:
  // The type names of submitted figures the host does not expect.
  virtual std::set<std::string> unexpectedFigureTypes(const std::vector<Value<Figure>>& figures) const = 0;
  virtual std::string expectedTypeName() const = 0;

 private:
  void onState(const Value<EditorActionCubitState>& next);
  QCoro::Task<> runSubmission(std::vector<Value<Figure>> figures);

  SubmitCallback submit_;
  EditorActionCubit::AvailabilityCheck isAvailable_;
  std::shared_ptr<SubmitEditorActionCubit> cubit_;
  bool ownsCubit_;
  FailureCallback onSubmitFailed_;
  platform::Subscription subscription_;
  int lastCount_ = 0;
  int pending_ = 0;
  platform::AliveGuard alive_;
};

// The provider for a host whose figures are of class F.
template <typename F>
class SubmitEditorActionCubitProvider : public SubmitEditorActionCubitProviderBase {
 public:
  using SubmitEditorActionCubitProviderBase::SubmitEditorActionCubitProviderBase;

 protected:
  std::set<std::string> unexpectedFigureTypes(const std::vector<Value<Figure>>& figures) const override {
    std::set<std::string> names;
    for (const auto& figure : figures) {
      if (!figure.template as<F>()) names.insert(typeName(figure.type()));
    }
    return names;
  }
  std::string expectedTypeName() const override { return typeName(typeid(F)); }
};

// The submit control of the common editors, keyed "CommonSubmitButtonConfig".
struct CommonSubmitButtonConfig {
  static constexpr const char* kElementKey = "CommonSubmitButtonConfig";
  // A paper-plane icon button.
  static EditorActionConfig buildSubmitButtonConfig(std::shared_ptr<SubmitEditorActionCubit> cubit);
  // A wide text button, "Save and submit" unless another text is given.
  static EditorActionConfig buildSubmitButtonConfigTextBase(std::shared_ptr<SubmitEditorActionCubit> cubit,
                                                            std::optional<std::string> text = std::nullopt);
};

}  // namespace annotation_editor
