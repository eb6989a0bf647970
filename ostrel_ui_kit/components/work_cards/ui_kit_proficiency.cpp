#include "ostrel_ui_kit/components/work_cards/ui_kit_proficiency.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr QRgb kInk40 = 0x66000000;  // black at 40 %
}

UIKitProficiencyCard::UIKitProficiencyCard(Proficiency proficiency, bool isCurrent, QWidget* parent)
    : QWidget(parent), proficiency_(std::move(proficiency)), isCurrent_(isCurrent) {
  setFixedHeight(kHeight + kMarginBelow);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  osFollowTheme(this);
  if (isCurrent_) {
    chip_ = new UIKitChip({.label = QStringLiteral("You're Here").toUpper(), .color = proficiency_.color,
                           .padding = {0, 0, 0, 0}, .textColor = 0xFF000000, .bordered = true},
                          this);
  }
  for (const auto& stat : proficiency_.stats) {
    stats_.push_back(new UIKitStatRow({.value = stat.value, .caption = stat.label, .icon = stat.icon,
                                       .iconColor = proficiency_.color},
                                      this));
  }
}

QRgb UIKitProficiencyCard::borderColor() const {
  return isCurrent_ ? proficiency_.color : UIKitColor::getWebBorderColor(this);
}

void UIKitProficiencyCard::resizeEvent(QResizeEvent*) {
  const double rowY = kHeaderHeight + 12;
  if (chip_) {
    chip_->adjustSize();
    chip_->move(width() - 24 - chip_->width(), qRound(rowY));
  }
  const double boxWidth = uiKitProficiencyStatWidth(window()->width());
  const double total = boxWidth * stats_.size();
  double x = (width() - total) / 2;
  const double top = kHeight - 16 - 78;
  for (QWidget* box : stats_) {
    box->setGeometry(qRound(x + 8), qRound(top), qMax(0, qRound(boxWidth - 16)), 78);
    x += boxWidth;
  }
}

void UIKitProficiencyCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, width(), kHeight);
  p.setPen(QPen(QColor::fromRgba(borderColor()), 1));
  p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  QPainterPath clip;
  clip.addRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
  p.setClipPath(clip);
  const QRectF header(0, 0, width(), kHeaderHeight);
  QLinearGradient g(header.topLeft(), header.bottomRight());
  g.setColorAt(0, QColor::fromRgba(proficiency_.color));
  g.setColorAt(0.5, QColor::fromRgba(UIKitColor::lighten(proficiency_.color, 60)));
  g.setColorAt(1, QColor::fromRgba(proficiency_.color));
  p.fillRect(header, g);
  const OsTextStyle title = UIKitTheme::osHeading2();
  osDrawTextBlock(p, QRectF(24, (kHeaderHeight - title.lineHeightPx()) / 2, width() - 48 - 40, title.lineHeightPx()),
                  proficiency_.title, title, kInk40, 1);
  paintUIKitIcon(p, QRectF(width() - 24 - 32, (kHeaderHeight - 32) / 2.0, 32, 32), proficiency_.icon, kInk40);
  const double descRight = chip_ ? chip_->x() - 8 : width() - 24;
  osDrawTextBlock(p, QRectF(24, kHeaderHeight + 12, descRight - 24, 60), proficiency_.description,
                  UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this), 2);
}

void uiKitMultiSelectToggle(std::vector<bool>& selected, int index, bool allowMultiple) {
  for (int j = 0; j < static_cast<int>(selected.size()); ++j) {
    if (j == index) {
      selected[j] = !selected[j];
    } else if (!allowMultiple) {
      selected[j] = false;
    }
  }
}

UIKitMultiSelectButtons::UIKitMultiSelectButtons(std::vector<Option> options, std::vector<bool> selected,
                                                 std::function<void(const std::vector<bool>&, int)> onChanged,
                                                 bool allowMultiple, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)), onChanged_(std::move(onChanged)), allowMultiple_(allowMultiple) {
  selected_.resize(options.size(), false);
  setFixedWidth(500);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    UIKitButtonTypeToggle::Config c;
    c.selected = selected_[i];
    if (const auto* label = std::get_if<QString>(&options[i])) {
      c.label = *label;
    } else {
      c.child = std::get<QWidget*>(options[i]);
    }
    c.action = [this, i] {
      uiKitMultiSelectToggle(selected_, i, allowMultiple_);
      if (onChanged_) onChanged_(selected_, i);
    };
    auto* toggle = new UIKitButtonTypeToggle(c, this);
    toggles_.push_back(toggle);
    column->addWidget(toggle);
    column->addSpacing(16);
  }
  column->addStretch(1);
}

UIKitAppBarButton::UIKitAppBarButton(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setFixedSize(qCeil(config_.size), qCeil(config_.size));
  osFollowTheme(this);
  if (!config_.icon && config_.child) {
    config_.child->setParent(this);
    config_.child->setGeometry(rect());
    config_.child->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPainterPath oval;
    oval.addEllipse(QRectF(rect()));
    config_.child->setMask(QRegion(oval.toFillPolygon().toPolygon()));
  }
  setAttribute(Qt::WA_TransparentForMouseEvents);  // callers put it inside a button
}

QRgb UIKitAppBarButton::fillColor() const { return config_.backgroundColor.value_or(UIKitColor::getAppCardColor(this)); }
QRgb UIKitAppBarButton::iconColor() const { return config_.iconColor.value_or(UIKitColor::getTextColor(this)); }

void UIKitAppBarButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setBrush(QColor::fromRgba(fillColor()));
  p.setPen(config_.bordered ? QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1) : QPen(Qt::NoPen));
  p.drawEllipse(r);
  if (config_.icon) {
    const double s = config_.iconSize;
    paintUIKitIcon(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), *config_.icon, iconColor());
  }
}

}  // namespace ostrel_ui_kit
