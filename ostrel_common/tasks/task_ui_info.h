#pragma once
// How session lists, overviews and cards show a task: its shape picture, icon, accent colour
// and label, by task name ("box") or review task name ("review.box").
#include <QRgb>
#include <QString>
#include <functional>
#include <string>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QObject;

namespace ostrel_common {

struct TaskUiInfo {
  QString shapeAssetPath;
  ostrel_ui_kit::UIKitIcon icon;
  QRgb color = 0;
  // The label in the language of the asking view.
  std::function<QString(const QObject* context)> labelBuilder;

  // Throws std::invalid_argument "Task not supported: ><key><" for a key outside the table.
  static const TaskUiInfo& forTaskName(const std::string& key);
  static const TaskUiInfo* forTaskNameOrNull(const std::string& key);
};

}  // namespace ostrel_common
