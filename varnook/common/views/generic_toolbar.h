#pragma once
// A strip with the grid/list switch of entity lists.
#include <QWidget>
#include <functional>

namespace varnook {

enum class LayoutMode { grid, list, directory, kanban, metrics };

class GenericToolbar : public QWidget {
 public:
  GenericToolbar(std::function<void(LayoutMode)> onLayoutModeChanged, LayoutMode layoutMode, bool isTransparent,
                 QWidget* parent = nullptr);
  // The highlighted entry follows the presses; the owner hears each choice.
  LayoutMode shownMode() const { return shown_; }
  QWidget* entry(LayoutMode mode) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  std::function<void(LayoutMode)> onChanged_;
  LayoutMode shown_;
  bool transparent_;
  QWidget* switch_ = nullptr;
};

}  // namespace varnook
