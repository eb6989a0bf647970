#include "ostrel_ui_kit/components/platform_specific/web/rightpanel/ui_kit_web_block_editor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {

// A 100-high bar with a border on its top or bottom edge.
class Bar : public QWidget {
 public:
  explicit Bar(bool borderAtTop) : top_(borderAtTop) { setFixedHeight(100); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(0, top_ ? 0 : height() - 1, width(), 1), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }

 private:
  bool top_;
};

}  // namespace

UIKitWebBlockEditor::UIKitWebBlockEditor(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-block-editor"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new Bar(false);
  auto* hh = new QHBoxLayout(header);
  hh->setContentsMargins(16, 0, 16, 0);
  hh->setSpacing(16);
  badge_ = config.hasError ? new UIKitWebProjectBadge(0xFFD93636, UIKitIcon::fromCodePoint(0x21, UIKitIconFamily::solid),
                                                      UIKitWebProjectBadgeType::triangle)
                           : new UIKitWebProjectBadge(config.color, config.badgeIcon, config.badgeShape);
  hh->addWidget(badge_);
  hh->addWidget(new OsTextLine(config.title, UIKitTheme::osHeading4(), UIKitColor::getTextColor(this)), 1);
  auto* close = new UIKitIconButton({.icon = UIKitIcon::fromCodePoint(0xF00D, UIKitIconFamily::light), .color = 0xFF9C9FA6,
                                     .size = 24, .onPressed = config.onClose});
  close->setObjectName(QStringLiteral("os-block-editor-close"));
  close_ = close;
  hh->addWidget(close_);
  column->addWidget(header);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* bv = new QVBoxLayout(body);
  bv->setContentsMargins(0, 0, 0, 0);
  bv->setSpacing(0);
  if (config.header) bv->addWidget(config.header);
  const bool readOnly = config.isReadOnly;
  for (const UIKitWebBlockEditorItem& item : config.items) {
    UIKitSectionTile::Config c;
    c.title = item.title;
    c.trailingLabel = item.subtitle;
    c.iconColor = config.color;
    c.iconConfig = UIKitSectionTileIconConfig::fromIconData(item.icon, item.expandedIcon);
    c.initiallyExpanded = true;
    auto children = item.children;
    c.children = [children, readOnly] {
      std::vector<QWidget*> views = children ? children() : std::vector<QWidget*>{};
      // Read-only forms show their values but take no input.
      if (readOnly) {
        for (QWidget* v : views) v->setAttribute(Qt::WA_TransparentForMouseEvents);
      }
      return views;
    };
    auto* tile = new UIKitSectionTile(std::move(c));
    sections_.push_back(tile);
    bv->addWidget(tile);
  }
  bv->addStretch(1);
  scroll->setWidget(body);
  body->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll, 1);

  auto* footer = new Bar(true);
  auto* fh = new QHBoxLayout(footer);
  fh->setContentsMargins(16, 24, 16, 24);
  fh->setSpacing(16);
  if (config.onDelete) {
    UIKitButtonTypeOneConfig d;
    d.action = config.onDelete;
    d.enabled = !readOnly;
    d.child = new OsIconView(UIKitIcon::fromCodePoint(0xF1F8, UIKitIconFamily::light), 16, UIKitColor::getTextColor(this));
    d.width = 48;
    d.height = 48;
    d.fillColor = UIKitColor::getAppCardColor(this);
    d.borderColor = UIKitColor::getWebBorderColor(this);
    d.radius = 9999;
    delete_ = makeUIKitButtonTypeOne(d);
    delete_->setObjectName(QStringLiteral("os-block-editor-delete"));
    fh->addWidget(delete_);
  }
  UIKitButtonTypeOneConfig s;
  s.action = config.onSave;
  s.enabled = !readOnly;
  s.label = QStringLiteral("Save").toUpper();
  s.height = 48;
  s.fillColor = config.color;
  save_ = makeUIKitButtonTypeOne(s);
  save_->setObjectName(QStringLiteral("os-block-editor-save"));
  save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fh->addWidget(save_, 1);
  column->addWidget(footer);
}

}  // namespace ostrel_ui_kit
