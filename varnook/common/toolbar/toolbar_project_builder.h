#pragma once
// The project builder's toolbar parts: the title state (with its pending-edit flag) the builder
// reads when it saves, and the save status with the Publish or Retry button.
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/state/cubit.h"
#include "platform/state/stream.h"
#include "platform/state/subscription.h"
#include "platform/state/value_notifier.h"

namespace ostrel_common {
class DebugCubit;
}

namespace varnook {

struct ToolbarCenterProjectInitial {
  bool operator==(const ToolbarCenterProjectInitial&) const = default;
};
struct ToolbarCenterProjectInited {
  QString name;
  bool titleValid = true;
  bool isDraft = true;
  bool viewOnly = false;
  std::optional<QString> status;
  bool operator==(const ToolbarCenterProjectInited&) const = default;
};
using ToolbarCenterProjectState = std::variant<ToolbarCenterProjectInitial, ToolbarCenterProjectInited>;

// A title is one run of non-space characters.
bool projectTitleValid(const QString& title);

class ToolbarCenterProjectCubit : public platform::Cubit<ToolbarCenterProjectState> {
 public:
  ToolbarCenterProjectCubit() : Cubit(ToolbarCenterProjectInitial{}) {}

  void init(bool isDraft, const QString& name, std::optional<QString> status = std::nullopt, bool viewOnly = false);
  // Only once inited; the title becomes editable again and the server status goes.
  void setTitle(const QString& name, bool titleValid);
  std::optional<QString> getTitle() const;

  // True from the first keystroke until the edit is committed or cancelled.
  platform::ValueNotifier<bool>& titleEditing() { return titleEditing_; }
  const void* titleEditor() const { return titleEditor_; }
  void beginTitleEdit(const void* editor);
  // Only the editor that began the edit ends it.
  void endTitleEdit(const void* editor);

 private:
  platform::ValueNotifier<bool> titleEditing_{false};
  const void* titleEditor_ = nullptr;
};

struct ToolbarRightProjectBuilderState {
  bool enabledPublish = true;
  bool saving = false;
  bool publishing = false;
  bool operationFailed = false;
  bool hasUnacknowledgedSave = false;
  std::optional<QDateTime> lastSaveTime;
  bool operator==(const ToolbarRightProjectBuilderState&) const = default;
};

class ToolbarRightProjectBuilderCubit : public platform::Cubit<ToolbarRightProjectBuilderState> {
 public:
  // Each production line arrives as the validity of its components' configurations.
  explicit ToolbarRightProjectBuilderCubit(platform::Stream<std::vector<bool>> productionLineUpdates);
  struct Changes {
    std::optional<bool> saving, publishing, operationFailed, hasUnacknowledgedSave;
    std::optional<QDateTime> lastSaveTime;  // none keeps the time: it cannot be cleared
  };
  void setState(Changes changes);
  void close() override;

 private:
  platform::Subscription productionLineUpdatesSubscription_;
};

// What the save status shows: glyph and text, or nothing; and its tooltip.
struct ProjectSaveStatus {
  enum class Kind { none, saving, publishing, error, saved };
  Kind kind = Kind::none;
  char32_t glyph = 0;
  bool operator==(const ProjectSaveStatus&) const = default;
};
ProjectSaveStatus projectSaveStatus(const ToolbarRightProjectBuilderState& state);
// Empty after a failure, with an unacknowledged save or without a save time.
bool projectSaveTooltipShown(const ToolbarRightProjectBuilderState& state);

class ToolbarRightProjectBuilder : public QWidget {
 public:
  struct Options {
    std::function<void()> onPublish;
    std::function<void()> onRetrySave;
    std::function<void()> onPriceEstimate;
    // The developer settings whose price-estimation switch shows Price Estimate.
    std::shared_ptr<ostrel_common::DebugCubit> debug;
  };
  ToolbarRightProjectBuilder(Options options, ToolbarRightProjectBuilderCubit* cubit, QWidget* parent = nullptr);
  QWidget* actionButton() const;  // Publish, Retry or Price Estimate; null when none shows
  QWidget* statusRow() const;

 private:
  void rebuild();
  Options options_;
  ToolbarRightProjectBuilderCubit* cubit_;
  platform::AliveToken alive_;
  platform::Subscription subscription_;
  QPointer<QWidget> row_;
};

}  // namespace varnook
