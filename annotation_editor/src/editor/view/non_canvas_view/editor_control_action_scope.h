#pragma once
// The observation hook through which the press callbacks of editor controls pass. A scope placed
// around editor controls may watch them run; without one the callback runs as it is.
#include <QWidget>
#include <functional>

namespace annotation_editor {

enum class EditorHistoryControlAction { undo, redo };

class EditorControlActionScope : public QWidget {
 public:
  // Told before a control runs; its failure never stops the control.
  using Observer = std::function<void()>;
  explicit EditorControlActionScope(Observer observer, QWidget* parent = nullptr)
      : QWidget(parent), observer_(std::move(observer)) {}

  // The callback as the enclosing scope sees it run; none stays none.
  static std::function<void()> observe(const QWidget* context, std::function<void()> callback);
  static std::function<void()> observeHistory(const QWidget* context, EditorHistoryControlAction action,
                                              std::function<void()> callback);

 private:
  static std::function<void()> dispatch(const QWidget* context, std::function<void()> callback);
  Observer observer_;
};

}  // namespace annotation_editor
