#include "varnook/common/views/generic_toolbar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "varnook/common/views/small_views.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

const char* keyOf(LayoutMode mode) { return mode == LayoutMode::grid ? "jx-generic-toolbar-grid" : "jx-generic-toolbar-list"; }

}  // namespace

GenericToolbar::GenericToolbar(std::function<void(LayoutMode)> onLayoutModeChanged, LayoutMode layoutMode,
                               bool isTransparent, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onLayoutModeChanged)), shown_(layoutMode), transparent_(isTransparent) {
  setObjectName("jx-generic-toolbar");
  setFixedHeight(70);
  setMaximumWidth(1500);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  switch_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(switch_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  // Flat: the switch casts no shadow.
  row->addWidget(new OsShadow(switch_, false, this), 0, Qt::AlignVCenter);
  row->addStretch(1);
  rebuild();
}

QWidget* GenericToolbar::entry(LayoutMode mode) const { return switch_->findChild<QWidget*>(keyOf(mode)); }

void GenericToolbar::rebuild() {
  auto* buttons = static_cast<QHBoxLayout*>(switch_->layout());
  while (auto* item = buttons->takeAt(0)) {
    if (auto* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    delete item;
  }
  const auto* s = i18n::S::maybeOf(this);
  const struct {
    LayoutMode mode;
    char32_t glyph;
    QString tooltip;
  } entries[] = {
      {LayoutMode::grid, 0xE196, s ? s->datasetItemsHeaderToggleGrid() : QStringLiteral("Grid view")},
      {LayoutMode::list, 0xF0C9, s ? s->datasetItemsHeaderToggleListCompact() : QStringLiteral("List view")},
  };
  for (const auto& e : entries) {
    ostrel_ui_kit::UIKitWebToolbarIconToggleButton::Config c;
    c.activeIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(e.glyph, ostrel_ui_kit::UIKitIconFamily::solid);
    c.inactiveIcon = ostrel_ui_kit::UIKitIcon::fromCodePoint(e.glyph, ostrel_ui_kit::UIKitIconFamily::light);
    c.active = e.mode == shown_;
    c.width = 35;
    c.height = 35;
    c.radius = 4;
    c.tooltip = e.tooltip;
    c.action = [this, mode = e.mode] {
      shown_ = mode;
      if (onChanged_) onChanged_(mode);
      // After the press: the rebuild replaces the pressed button.
      QTimer::singleShot(0, this, [this] { rebuild(); });
    };
    auto* button = new ostrel_ui_kit::UIKitWebToolbarIconToggleButton(c, switch_);
    button->setObjectName(keyOf(e.mode));
    buttons->addWidget(button);
  }
}

void GenericToolbar::paintEvent(QPaintEvent*) {
  if (transparent_) return;
  QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebCanvasColor(this)));
}

}  // namespace varnook
