#include "annotation_editor/src/editor/widgets/wrap_row.h"

#include <algorithm>

namespace annotation_editor {

WrapRow::WrapRow(std::vector<QWidget*> items, int spacing, int runSpacing, bool centred, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), spacing_(spacing), runSpacing_(runSpacing), centred_(centred) {
  for (auto* item : items_) item->setParent(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize WrapRow::sizeHint() const {
  const QSize oneLine = place(1 << 20, false);
  return {oneLine.width(), oneLine.height()};
}

int WrapRow::heightForWidth(int width) const { return place(width, false).height(); }

void WrapRow::resizeEvent(QResizeEvent*) { place(width(), true); }

QSize WrapRow::place(int width, bool apply) const {
  // Lines of (item, size) first, so that a centred line can be shifted as a whole.
  std::vector<std::vector<std::pair<QWidget*, QSize>>> lines(1);
  int x = 0;
  for (auto* item : items_) {
    const QSize s = item->sizeHint().expandedTo(item->minimumSize());
    if (x > 0 && x + s.width() > width) {
      lines.emplace_back();
      x = 0;
    }
    lines.back().emplace_back(item, s);
    x += s.width() + spacing_;
  }
  int y = 0;
  int widest = 0;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    int lineWidth = -spacing_;
    int lineHeight = 0;
    for (const auto& [item, s] : line) {
      lineWidth += s.width() + spacing_;
      lineHeight = std::max(lineHeight, s.height());
    }
    int left = centred_ ? std::max(0, (width - lineWidth) / 2) : 0;
    if (apply) {
      for (const auto& [item, s] : line) {
        item->setGeometry(left, y, s.width(), s.height());
        left += s.width() + spacing_;
      }
    }
    widest = std::max(widest, lineWidth);
    y += lineHeight + runSpacing_;
  }
  return {widest, std::max(0, y - runSpacing_)};
}

}  // namespace annotation_editor
