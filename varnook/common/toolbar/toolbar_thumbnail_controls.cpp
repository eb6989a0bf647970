#include "varnook/common/toolbar/toolbar_thumbnail_controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_card_box.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/toolbar/toolbar.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

// Squares (the value on) and the native frame.
UIKitIcon squareIcon() { return UIKitIcon::fromCodePoint(0xF0C8, UIKitIconFamily::light); }
UIKitIcon nativeIcon() { return UIKitIcon::fromCodePoint(0xF03E, UIKitIconFamily::light); }

class MenuCard : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { ostrel_ui_kit::osPaintCardBox(this, 8); }
};

QSlider* sizeSlider(double windowWidth, double value, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  const auto range = thumbnailSliderRange(windowWidth);
  slider->setRange(static_cast<int>(range.min), static_cast<int>(std::lround(range.max)));
  slider->setValue(static_cast<int>(std::lround(std::clamp(value, range.min, range.max))));
  slider->setAccessibleName(QStringLiteral("Thumbnail size"));
  return slider;
}

}  // namespace

bool toolbarThumbnailControlsCompact(bool customerPresentation, double toolbarWidth, double textScale) {
  const double s = std::isfinite(textScale) ? std::max(textScale, 1.0) : 1.0;
  return customerPresentation && toolbarWidth < 840 * s;
}

ToolbarThumbnailControls::ToolbarThumbnailControls(ToolbarSliderCubit* size, ToolbarAspectRatioButtonCubit* aspect,
                                                   QWidget* parent)
    : QWidget(parent),
      size_(size),
      sizeAlive_(size ? size->aliveToken() : platform::AliveToken()),
      aspect_(aspect),
      aspectAlive_(aspect ? aspect->aliveToken() : platform::AliveToken()) {
  setObjectName("jx-toolbar-thumbnail-controls");
  // The bar counts these as not crowding its right region.
  setProperty("toolbarItemKind", QStringLiteral("thumbnailControls"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (size_) subscriptions_.add(size_->listen([this](const ToolbarSliderState&) { rebuild(); }));
  if (aspect_) subscriptions_.add(aspect_->listen([this](const ToolbarAspectRatioButtonState&) { rebuild(); }));
  rebuild();
}

ToolbarThumbnailControls::~ToolbarThumbnailControls() {
  if (watchedToolbar_) watchedToolbar_->removeEventFilter(this);
}

Toolbar* ToolbarThumbnailControls::toolbar() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* bar = dynamic_cast<Toolbar*>(w)) return bar;
  }
  return nullptr;
}

double ToolbarThumbnailControls::windowWidth() const { return window() ? window()->width() : width(); }

bool ToolbarThumbnailControls::compactNow() const {
  const Toolbar* bar = toolbar();
  if (!bar) return false;
  // A narrow customer bar folds the controls only while somebody is signed in to own them.
  return bar->composition().customerPresentation && toolbarThumbnailControlsCompact(true, bar->width(), 1);
}

void ToolbarThumbnailControls::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (Toolbar* bar = toolbar(); bar != watchedToolbar_) {
    if (watchedToolbar_) watchedToolbar_->removeEventFilter(this);
    watchedToolbar_ = bar;
    if (bar) bar->installEventFilter(this);
  }
  if (compactNow() != compact_ || !built_) rebuild();
}

bool ToolbarThumbnailControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedToolbar_ && event->type() == QEvent::Resize && compactNow() != compact_) {
    // Later: the bar is in the middle of its own layout.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

QSlider* ToolbarThumbnailControls::slider() const {
  if (menuSlider_) return menuSlider_;
  return content_ ? content_->findChild<QSlider*>("jx-toolbar-thumbnail-slider") : nullptr;
}

QWidget* ToolbarThumbnailControls::aspectToggle() const {
  return content_ ? content_->findChild<QWidget*>("jx-toolbar-thumbnail-aspect") : nullptr;
}

QWidget* ToolbarThumbnailControls::menuTrigger() const {
  return content_ ? content_->findChild<QWidget*>("jx-thumbnail-menu-trigger") : nullptr;
}

void ToolbarThumbnailControls::rebuild() {
  const bool sizeShown = size_ && sizeAlive_ && !size_->isClosed() && size_->state().visible;
  const bool aspectShown = aspect_ && aspectAlive_ && !aspect_->isClosed() && aspect_->state().visible;
  const bool compact = compactNow();
  // An open menu follows the holders in place; a switch of form rebuilds everything.
  if (built_ && compact && compact_ && controller_ && controller_->menuIsShowing()) {
    if (menuSlider_ && size_) {
      const QSignalBlocker quiet(menuSlider_);
      menuSlider_->setValue(static_cast<int>(std::lround(size_->state().value)));
    }
    if (menuToggle_ && aspect_) {
      auto c = menuToggle_->config();
      c.active = aspect_->state().value;
      c.tooltip = thumbnailAspectLabel(i18n::S::maybeOf(this), c.active);
      menuToggle_->setConfig(c);
      menuToggle_->setAccessibleDescription(c.active ? QStringLiteral("selected") : QString());
    }
    return;
  }
  built_ = true;
  compact_ = compact;
  delete content_;
  controller_ = nullptr;
  editor_.reset();
  const i18n::S* s = i18n::S::maybeOf(this);
  auto* content = new QWidget(this);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  content_ = content;
  layout()->addWidget(content);
  if (!sizeShown && !aspectShown) return;

  if (compact_) {
    controller_ = new ostrel_ui_kit::PopupMenuController(content);
    QPointer<Toolbar> bar = toolbar();
    editor_ = std::make_unique<ThumbnailMenuEditor>(size_, aspect_, [this, bar] {
      // The same bar, still folded: the page, route and user it was built for.
      return bar && bar == toolbar() && compactNow();
    });
    ostrel_ui_kit::UIKitWebToolbarIconButton::Config c;
    c.icon = UIKitIcon::fromCodePoint(0xF1DE, UIKitIconFamily::light);
    c.width = 51;
    c.height = 51;
    c.tooltip = s ? s->toolbarThumbnailViewOptions() : QStringLiteral("View options");
    c.action = [controller = QPointer(controller_), editor = editor_.get()] {
      if (controller && editor->mayToggle()) controller->toggleFromTrigger();
    };
    auto* trigger = new ostrel_ui_kit::UIKitWebToolbarIconButton(c, content);
    trigger->setObjectName("jx-thumbnail-menu-trigger");
    auto* popup = new ostrel_ui_kit::PopupMenu(trigger, controller_, [this] { return buildMenu(); },
                                               {.showArrow = false,
                                                .position = ostrel_ui_kit::PreferredPosition::bottom,
                                                .keyboardDismissible = true,
                                                .childHandlesActivation = true},
                                               content);
    connect(controller_, &ostrel_ui_kit::PopupMenuController::changed, content,
            [this, trigger, controller = controller_] {
              editor_->setShowing(controller->menuIsShowing());
              trigger->setProperty("expanded", controller->menuIsShowing());
            });
    row->addWidget(popup);
    return;
  }

  if (sizeShown) {
    auto* slider = sizeSlider(windowWidth(), size_->state().value, content);
    slider->setObjectName("jx-toolbar-thumbnail-slider");
    slider->setFixedWidth(150);
    connect(slider, &QSlider::valueChanged, content, [this](int value) {
      if (size_ && sizeAlive_ && !size_->isClosed()) size_->setNewValue(value);
    });
    row->addWidget(slider);
  }
  if (aspectShown) {
    const bool squares = aspect_->state().value;
    ostrel_ui_kit::UIKitWebToolbarIconToggleButton::Config c;
    c.activeIcon = squareIcon();
    c.inactiveIcon = nativeIcon();
    c.active = squares;
    c.width = 51;
    c.height = 51;
    c.tooltip = thumbnailAspectLabel(s, squares);
    c.action = [this] {
      if (aspect_ && aspectAlive_ && !aspect_->isClosed()) aspect_->toggleValue();
    };
    auto* toggle = new ostrel_ui_kit::UIKitWebToolbarIconToggleButton(c, content);
    toggle->setObjectName("jx-toolbar-thumbnail-aspect");
    row->addWidget(toggle);
  }
}

QWidget* ToolbarThumbnailControls::buildMenu() {
  const i18n::S* s = i18n::S::maybeOf(this);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  auto* card = new MenuCard;
  card->setObjectName("jx-thumbnail-menu");
  card->setFixedWidth(280);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  if (size_ && sizeAlive_ && !size_->isClosed() && size_->state().visible) {
    column->addWidget(ostrel_ui_kit::osMakeLabel(s ? s->toolbarThumbnailSize() : QStringLiteral("Thumbnail size"),
                                                 tokens.bodySmall, tokens.textPrimary, card));
    auto* slider = sizeSlider(windowWidth(), size_->state().value, card);
    slider->setObjectName("jx-thumbnail-menu-slider");
    connect(slider, &QSlider::valueChanged, card, [editor = editor_.get()](int value) { editor->resize(value); });
    menuSlider_ = slider;
    column->addWidget(slider);
  }
  if (aspect_ && aspectAlive_ && !aspect_->isClosed() && aspect_->state().visible) {
    const bool squares = aspect_->state().value;
    auto* row = new QHBoxLayout();
    ostrel_ui_kit::UIKitWebToolbarIconToggleButton::Config c;
    c.activeIcon = squareIcon();
    c.inactiveIcon = nativeIcon();
    c.active = squares;
    c.tooltip = thumbnailAspectLabel(s, squares);
    c.action = [editor = editor_.get()] { editor->toggleAspect(); };
    auto* toggle = new ostrel_ui_kit::UIKitWebToolbarIconToggleButton(c, card);
    toggle->setObjectName("jx-thumbnail-menu-aspect");
    menuToggle_ = toggle;
    toggle->setAccessibleDescription(squares ? QStringLiteral("selected") : QString());
    row->addWidget(toggle);
    row->addWidget(ostrel_ui_kit::osMakeLabel(thumbnailAspectLabel(s, squares), tokens.bodySmall, tokens.textPrimary,
                                              card),
                   1);
    column->addLayout(row);
  }
  card->adjustSize();
  return card;
}

}  // namespace varnook
