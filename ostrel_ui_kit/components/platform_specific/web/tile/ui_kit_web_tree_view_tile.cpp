#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_kit_web_tree_view_tile.h"

#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {
QRgb strongInk(const QWidget* w) { return UIKitTheme::isDarkMode(w) ? 0xFFFFFFFF : 0xFF000000; }
}  // namespace

UIKitIsolateButton::UIKitIsolateButton(std::function<void()> onPressed, QWidget* parent)
    : UIKitActionButton({.onPressed = std::move(onPressed), .tooltip = QStringLiteral("Isolate"),
                         .icon = UIKitIcon::fromCodePoint(0xE105, UIKitIconFamily::light),
                         .hoverIcon = UIKitIcon::fromCodePoint(0xE105, UIKitIconFamily::solid),
                         .iconColor = strongInk(parent)},
                        parent) {
  setObjectName(QStringLiteral("os-isolate-button"));
}

UIKitVisibilityButton::UIKitVisibilityButton(bool isVisible, std::function<void()> onPressed, QWidget* parent)
    : UIKitActionButton({.onPressed = std::move(onPressed), .tooltip = isVisible ? QStringLiteral("Hide") : QStringLiteral("Show"),
                         .icon = UIKitIcon::fromCodePoint(isVisible ? 0xF06E : 0xF070, UIKitIconFamily::light),
                         .hoverIcon = UIKitIcon::fromCodePoint(isVisible ? 0xF06E : 0xF070, UIKitIconFamily::solid),
                         .iconColor = strongInk(parent)},
                        parent),
      tooltip_(isVisible ? QStringLiteral("Hide") : QStringLiteral("Show")) {
  setObjectName(QStringLiteral("os-visibility-button"));
}

namespace {

class RowBox : public QWidget {
 public:
  bool hovered = false;
  bool keyboardFocus = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor::fromRgba(UIKitColor::getWebCanvasColor(this)));
      p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    if (keyboardFocus && hasFocus()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor::fromRgba(osBrandAccent(this)), 2));
      p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
  }
};

class TurnArrow : public QWidget {
 public:
  TurnArrow() { setFixedSize(20, 20); }
  bool open = false;
  QRgb color = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(10, 10);
    if (open) p.rotate(180);
    paintUIKitIcon(p, QRectF(-6, -6, 12, 12), UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light), color);
  }
};

QWidget* iconButtonBox(char32_t glyph, const QString& tip, std::function<void()> action, QRgb color) {
  auto* box = new QWidget;
  box->setFixedWidth(20);
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new UIKitIconButton({.icon = UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::solid), .color = color,
                                    .hoverColor = 0xFFFF5C00, .size = 12.8, .onPressed = std::move(action),
                                    .tooltip = tip}),
               0, Qt::AlignCenter);
  return box;
}

}  // namespace

UIKitWebTreeViewTile::UIKitWebTreeViewTile(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-tree-view-tile"));
  expanded_ = config_.initiallyExpanded;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  row_ = new RowBox;
  row_->setObjectName(QStringLiteral("os-tree-view-row"));
  row_->setFixedHeight(40);
  row_->installEventFilter(this);
  row_->setAttribute(Qt::WA_Hover);
  row_->setFocusPolicy(Qt::StrongFocus);
  column->addWidget(row_);
  childBox_ = new QWidget;
  childLayout_ = new QVBoxLayout(childBox_);
  childLayout_->setContentsMargins(20, 0, 0, 0);
  childLayout_->setSpacing(0);
  column->addWidget(childBox_);
  rebuildRow();
  if (expanded_) {
    expanded_ = false;
    setExpanded(true);
  }
}

double UIKitWebTreeViewTile::rowOpacity() const { return config_.visibility == TreeVisibility::hide ? 0.25 : 1.0; }

void UIKitWebTreeViewTile::rebuildRow() {
  delete row_->layout();
  for (QWidget* w : row_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w != config_.statusIndicator) delete w;
  }
  countChip_ = nullptr;
  visibilityButton_ = nullptr;
  isolateButton_ = nullptr;
  static_cast<RowBox*>(row_)->hovered = hovered_;
  auto* h = new QHBoxLayout(row_);
  h->setContentsMargins(16, 0, 8, 0);
  h->setSpacing(0);
  const bool hasChildren = static_cast<bool>(config_.children);
  if (hasChildren) {
    auto* arrow = new TurnArrow;
    arrow->open = expanded_;
    arrow->color = expanded_ ? strongInk(this) : osWithAlpha(config_.color, 0.5);
    h->addWidget(arrow);
  } else {
    h->addSpacing(20);
  }
  const UIKitIcon icon = config_.icon.value_or(UIKitIcon::fromCodePoint(expanded_ ? 0xF07C : 0xF07B, UIKitIconFamily::solid));
  h->addWidget(new OsIconView(icon, 20, config_.color));
  h->addSpacing(20);
  h->addWidget(new OsTextLine(config_.title, UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this)));
  if (config_.subtitle) {
    h->addWidget(new OsTextLine(QStringLiteral("  ") + *config_.subtitle, UIKitTheme::osBodyTiny().withWeight(500).withSize(10),
                                config_.color));
  }
  h->addSpacing(config_.subtitle ? 8 : 20);
  if (config_.statusIndicator) h->addWidget(config_.statusIndicator);
  if (config_.count && *config_.count > 1) {
    const QString text = QString::number(*config_.count);
    const UIKitIcon glyph = UIKitIcon::fromCodePoint(0xE157, UIKitIconFamily::light);
    if (config_.useAnnotationChip) {
      countChip_ = new UIKitChipAnnotation({.label = text, .icon = glyph, .color = config_.color, .padding = QMargins(4, 2, 4, 2)});
    } else {
      countChip_ = new UIKitChip({.label = text, .icon = glyph, .color = config_.color});
    }
    countChip_->setObjectName(QStringLiteral("os-tree-view-count"));
    h->addWidget(countChip_);
  }
  h->addStretch(1);
  if (config_.visibility != TreeVisibility::none) {
    const QRgb ink = strongInk(this);
    if (hovered_ && config_.onOpen) h->addWidget(iconButtonBox(0xF08E, QStringLiteral("Open project"), config_.onOpen, ink));
    h->addSpacing(4);
    if (hovered_ && config_.onCopy) h->addWidget(iconButtonBox(0xF0C5, QStringLiteral("Click to copy"), config_.onCopy, ink));
    h->addSpacing(4);
    if (hovered_) {
      isolateButton_ = new UIKitIsolateButton(config_.onIsolate, this);
      h->addWidget(isolateButton_);
    }
    if (hovered_ || config_.visibility == TreeVisibility::hide) {
      visibilityButton_ = new UIKitVisibilityButton(config_.visibility == TreeVisibility::show, config_.onVisibilityToggle, this);
      h->addWidget(visibilityButton_);
    }
  }
  if (config_.trailingBuilder) {
    const auto extra = config_.trailingBuilder(hovered_);
    for (size_t i = 0; i < extra.size(); ++i) {
      if (i > 0) h->addSpacing(4);
      h->addWidget(extra[i]);
    }
  }
  if (rowOpacity() < 1) {
    auto* effect = new QGraphicsOpacityEffect(row_);
    effect->setOpacity(rowOpacity());
    row_->setGraphicsEffect(effect);
  } else {
    row_->setGraphicsEffect(nullptr);
  }
}

void UIKitWebTreeViewTile::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  if (config_.onExpansionChanged) {
    auto changed = config_.onExpansionChanged;
    changed(expanded);
  }
  expanded_ = expanded;
  for (QWidget* c : children_) delete c;
  children_.clear();
  if (expanded_ && config_.children) {
    children_ = config_.children();
    for (QWidget* c : children_) childLayout_->addWidget(c);
  }
  childBox_->setVisible(expanded_ && !children_.empty());
  rebuildRow();
}

void UIKitWebTreeViewTile::setForceExpanded(std::optional<bool> force) {
  const std::optional<bool> previous = forceExpanded_;
  forceExpanded_ = force;
  if (force == previous || !force || *force == expanded_) return;
  QPointer<UIKitWebTreeViewTile> self(this);
  QTimer::singleShot(0, this, [self, want = *force] {
    if (self) self->setExpanded(want);
  });
}

bool UIKitWebTreeViewTile::eventFilter(QObject* watched, QEvent* e) {
  if (watched == row_) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
      const bool now = e->type() == QEvent::Enter;
      if (now != hovered_) {
        if (config_.onHover) config_.onHover(now);
        hovered_ = now;
        // Rebuilt after this event: the row's children change.
        QPointer<UIKitWebTreeViewTile> self(this);
        QTimer::singleShot(0, this, [self] {
          if (self) self->rebuildRow();
        });
      }
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
               config_.children) {
      setExpanded(!expanded_);
      return true;
    } else if (e->type() == QEvent::KeyPress && config_.children && osIsActivateKey(static_cast<QKeyEvent*>(e))) {
      setExpanded(!expanded_);
      return true;
    } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      auto* box = static_cast<RowBox*>(row_);
      box->keyboardFocus = e->type() == QEvent::FocusIn && osIsKeyboardFocusReason(static_cast<QFocusEvent*>(e)->reason());
      box->update();
    }
  }
  return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------

namespace {

class SnippetBox : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 0.5));
    p.setBrush(QColor::fromRgba(osWithAlpha(UIKitColor::getWebCanvasColor(this), 0.75)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
  }
};

}  // namespace

QWidget* exportSnippet(const QString& text, std::function<void(const QString&)> copy) {
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("os-export-snippet"));
  auto* ov = new QVBoxLayout(outer);
  ov->setContentsMargins(0, 8, 0, 8);
  auto* box = new SnippetBox;
  auto* grid = new QHBoxLayout(box);
  grid->setContentsMargins(8, 8, 0, 8);
  grid->setSpacing(0);
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("os-export-snippet-text"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  OsTextStyle style = UIKitTheme::osBodyExtraSmall().withWeight(400);
  style.fontFamily = UIKitTheme::osTertiaryFont();
  osStyleLabel(label, style, UIKitColor::getTextColor(box));
  grid->addWidget(label, 1, Qt::AlignTop);
  const auto doCopy = copy ? copy : [](const QString& t) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(t);
  };
  auto* button = new UIKitWebToolbarIconButton({.icon = UIKitIcon::fromCodePoint(0xF0C5, UIKitIconFamily::solid),
                                                .action = [doCopy, text] { doCopy(text); },
                                                .iconSize = 16,
                                                .width = 40,
                                                .height = 40,
                                                .tooltip = QStringLiteral("Click to copy")});
  button->setObjectName(QStringLiteral("os-export-snippet-copy"));
  grid->addWidget(button, 0, Qt::AlignTop);
  ov->addWidget(box);
  return outer;
}

}  // namespace ostrel_ui_kit
