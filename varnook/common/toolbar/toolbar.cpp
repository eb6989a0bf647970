#include "varnook/common/toolbar/toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace varnook {

namespace {

QWidget* region(const std::vector<QWidget*>& items, Qt::Alignment alignment, const char* name, QWidget* parent) {
  auto* host = new QWidget(parent);
  host->setObjectName(name);
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->setAlignment(alignment | Qt::AlignVCenter);
  for (QWidget* item : items) {
    if (!item) continue;
    item->setParent(host);
    row->addWidget(item);
  }
  return host;
}

}  // namespace

ToolbarRegionGeometry toolbarRegionGeometry(QSize bar, QSize left, QSize center, QSize right) {
  const int w = std::max(bar.width(), 0);
  const int h = std::max(bar.height(), 0);
  const int leftW = std::clamp(left.width(), 0, w);
  const int rightW = std::clamp(right.width(), 0, w);
  const int side = std::max(leftW, rightW);
  const int centerW = std::clamp(center.width(), 0, std::clamp(w - 2 * side, 0, w));
  auto vcentred = [h](int x, int width, int height) {
    const int hh = std::clamp(height, 0, h);
    return QRect(x, (h - hh) / 2, width, hh);
  };
  return {vcentred(0, leftW, left.height()), vcentred((w - centerW) / 2, centerW, center.height()),
          vcentred(w - rightW, rightW, right.height())};
}

ToolbarRegionLayout::ToolbarRegionLayout(QWidget* left, QWidget* center, QWidget* right, QWidget* parent)
    : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : {left, center, right}) addWidget(w);
}

ToolbarRegionLayout::~ToolbarRegionLayout() {
  for (auto* item : items_) delete item;
}

void ToolbarRegionLayout::addItem(QLayoutItem* item) {
  if (items_.size() < 3) {
    items_.push_back(item);
  } else {
    delete item;  // only the three regions belong here
  }
}

int ToolbarRegionLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* ToolbarRegionLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* ToolbarRegionLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  auto* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

QSize ToolbarRegionLayout::sizeHint() const {
  int width = 0, height = 0;
  for (auto* item : items_) {
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  return {width, height};
}

QSize ToolbarRegionLayout::minimumSize() const { return {0, sizeHint().height()}; }

void ToolbarRegionLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  if (items_.size() != 3) return;
  const auto g = toolbarRegionGeometry(rect.size(), items_[0]->sizeHint(), items_[1]->sizeHint(),
                                       items_[2]->sizeHint());
  items_[0]->setGeometry(g.left.translated(rect.topLeft()));
  items_[1]->setGeometry(g.center.translated(rect.topLeft()));
  items_[2]->setGeometry(g.right.translated(rect.topLeft()));
}

int Toolbar::preferredHeight(const std::optional<QSize>& signInAllocation) {
  return signInAllocation ? signInAllocation->height() + 4 : 52;
}

Toolbar::Toolbar(Options options, QWidget* parent) : QWidget(parent) {
  setObjectName("jx-toolbar");
  setFixedHeight(preferredHeight(options.signInAllocation));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 1);  // room for the bottom border line
  left_ = region(options.leftItems, Qt::AlignLeft, "jx-toolbar-left", this);
  center_ = region(options.centerItems, Qt::AlignHCenter, "jx-toolbar-center", this);
  right_ = region(options.rightItems, Qt::AlignRight, "jx-toolbar-right", this);

  if (options.customer && options.scrollableRegions) {
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    auto* row = new QWidget(scroll_);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // Spaced apart: as wide as the bar when everything fits, wider (and scrolling) otherwise.
    rowLayout->addWidget(left_);
    rowLayout->addStretch(1);
    rowLayout->addWidget(center_);
    rowLayout->addStretch(1);
    rowLayout->addWidget(right_);
    scroll_->setWidget(row);
    outer->addWidget(scroll_);
  } else {
    auto* host = new QWidget(this);
    new ToolbarRegionLayout(left_, center_, right_, host);
    outer->addWidget(host);
  }
}

ToolbarTitle::ToolbarTitle(const QString& title, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 2);
  auto* label = new QLabel(title.toUpper(), this);
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(label);
}

}  // namespace varnook
