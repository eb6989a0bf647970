#pragma once
// The state holder of one window layout. Published trees are never changed: every operation
// works on a deep copy, cleans it up and publishes it.
#include <QSet>
#include <optional>
#include <vector>

#include "ostrel_common/models/support/nullable.h"
#include "ostrel_common/multi_windows/multi_window_tree_node.h"
#include "platform/state/cubit.h"

namespace ostrel_common {

enum class WindowSide { left, top, right, bottom };
WindowSide opposite(WindowSide side);

struct MultiWindowDragInfo {
  MultiWindowTreeNodePtr elementsBeforeDrag;
  MultiWindowTreeNodePtr draggedNode;
  bool operator==(const MultiWindowDragInfo& o) const;
};

struct MultiWindowLayoutControllerState {
  MultiWindowTreeNodePtr elements;
  std::optional<MultiWindowDragInfo> dragInfo;
  MultiWindowTreeNodePtr fullScreenNode;
  std::vector<MultiWindowTreeNodePtr> tray;

  struct CopyArgs {
    MultiWindowTreeNodePtr elements;
    std::optional<std::vector<MultiWindowTreeNodePtr>> tray;
    std::optional<Nullable<MultiWindowDragInfo>> dragInfo;
    std::optional<Nullable<MultiWindowTreeNodePtr>> fullScreenNode;
  };
  MultiWindowLayoutControllerState copyWith(CopyArgs args) const;
  bool operator==(const MultiWindowLayoutControllerState& o) const;
};

class MultiWindowLayoutControllerCubit : public platform::Cubit<MultiWindowLayoutControllerState> {
 public:
  explicit MultiWindowLayoutControllerCubit(MultiWindowTreeNodePtr root, MultiWindowTreeNodePtr expandedNode = nullptr);

  void replaceLayout(MultiWindowTreeNodePtr root, MultiWindowTreeNodePtr expandedNode = nullptr);
  // Throws std::invalid_argument for a container definition.
  void addWindow(MultiWindowElementDefinitionPtr definition);
  void resize(const MultiWindowTreeNode& first, const MultiWindowTreeNode& second, double extent, double position);
  void equalizeRatesAmong(const QSet<QString>& elementIds);

  virtual void moveToTray(const MultiWindowTreeNodePtr& node);
  void moveToTrayByElementId(const QString& elementId);
  void removeFromTray(const MultiWindowTreeNodePtr& node);
  void removeFromTrayByElementId(const QString& elementId);

  void enterFullScreen(const QString& elementId);
  void exitFullScreen();

  void onWindowDragStarted(const QString& elementId);
  void onWindowDragCancelled();
  void onWindowDragCompletedWithSplitHalfPattern(const QString& draggedElementId, WindowSide side,
                                                 const QString& targetElementId);
  void onWindowDragCompletedWithAddToEdgePattern(const QString& draggedElementId, WindowSide side,
                                                 const QString& targetElementId);
  void onWindowDragCompletedWithFullLengthPattern(const QString& draggedElementId, WindowSide side,
                                                  const QString& targetElementId);

 protected:
  // Cleans up the new tree and publishes the state unless it equals the current one.
  void publish(MultiWindowLayoutControllerState next);

 private:
  void setMinimized(const MultiWindowTreeNodePtr& node, bool minimized, std::vector<MultiWindowTreeNodePtr> tray);
  void dropNextToTarget(const QString& draggedElementId, WindowSide side, const QString& targetElementId,
                        bool splitHalf);
};

}  // namespace ostrel_common
