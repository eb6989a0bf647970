#include "annotation_editor/src/editor/view/non_canvas_view/editor_control_action_scope.h"

#include <QPointer>
#include <exception>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

std::function<void()> EditorControlActionScope::dispatch(const QWidget* context, std::function<void()> callback) {
  if (!callback) return {};
  QPointer<EditorControlActionScope> scope;
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* found = dynamic_cast<const EditorControlActionScope*>(w)) {
      scope = const_cast<EditorControlActionScope*>(found);
      break;
    }
  }
  return [scope, callback = std::move(callback)] {
    if (scope && scope->observer_) {
      try {
        scope->observer_();
      } catch (const std::exception&) {
        ostrel_telemetry::debugPrint("Editor control observer failed.");
      }
    }
    callback();
  };
}

std::function<void()> EditorControlActionScope::observe(const QWidget* context, std::function<void()> callback) {
  return dispatch(context, std::move(callback));
}

std::function<void()> EditorControlActionScope::observeHistory(const QWidget* context, EditorHistoryControlAction,
                                                               std::function<void()> callback) {
  return dispatch(context, std::move(callback));
}

}  // namespace annotation_editor
