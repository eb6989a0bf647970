#include "annotation_editor/src/editor/view/non_canvas_view/icon_action_button.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

#include "annotation_editor/src/editor/theme/editor_colors.h"
#include "annotation_editor/src/editor/widgets/ripple_surface.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace annotation_editor {
namespace {

constexpr double kGlyph = 20;

// The glyph, the badge over its top-left and the label.
class IconContent : public QWidget {
 public:
  IconContent(const IconActionButtonConfig& config, QRgb iconColor, ostrel_ui_kit::OsTextStyle labelStyle)
      : config_(config), iconColor_(iconColor), font_(labelStyle.toFont()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    contentWidth_ = static_cast<int>(kGlyph);
    if (config_.label) contentWidth_ += 4 + QFontMetrics(font_).horizontalAdvance(*config_.label);
    setMinimumSize(contentWidth_, static_cast<int>(kGlyph));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  int contentWidth() const { return contentWidth_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The glyph and label are centred as one group.
    p.translate((width() - contentWidth_) / 2.0, (height() - kGlyph) / 2.0);
    const QRectF glyph(0, 0, kGlyph, kGlyph);
    using ostrel_ui_kit::UIKitIcon;
    ostrel_ui_kit::paintUIKitIcon(p, glyph, UIKitIcon::fromCodePoint(config_.icon, ostrel_ui_kit::UIKitIconFamily::light),
                                  iconColor_);
    if (config_.overlayIconInfo) {
      const QRgb color = config_.overlayIconInfo->color.isValid() ? config_.overlayIconInfo->color.rgba() : iconColor_;
      ostrel_ui_kit::paintUIKitIcon(
          p, glyph, UIKitIcon::fromCodePoint(config_.overlayIconInfo->icon, ostrel_ui_kit::UIKitIconFamily::light),
          color);
    }
    if (config_.label) {
      p.setFont(font_);
      p.setPen(QColor::fromRgba(iconColor_));
      p.drawText(QRectF(kGlyph + 4, 0, contentWidth_ - kGlyph - 4, kGlyph), Qt::AlignVCenter | Qt::AlignLeft,
                 *config_.label);
    }
  }

 private:
  IconActionButtonConfig config_;
  QRgb iconColor_;
  QFont font_;
  int contentWidth_ = 0;
};

}  // namespace

IconActionButton::IconActionButton(IconActionButtonConfig config, const ActionButtonsTheme& theme, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  background_ = config_.backgroundColor.value_or(theme.backgroundColor);
  iconColor_ = config_.iconColor.value_or(editor_colors::kWhite);
  auto* content = new IconContent(config_, iconColor_, theme.labelStyleFor(background_));
  const int width = config_.label ? content->contentWidth() + 28 : 48;
  setFixedSize(width, 48);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* face = nullptr;
  if (config_.touchFeedback == TouchFeedback::ripple) {
    face = new RippleSurface(background_, config_.onPressed, 24);
    auto* inner = new QHBoxLayout(face);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(content);
  } else {
    // The kit's push button; a disabled one keeps its fill and only stops reacting.
    ostrel_ui_kit::UIKitPushButton::Options options;
    options.fillColor = background_;
    options.baseColor = background_;
    options.borderColor = background_;
    options.width = width;
    options.height = 48;
    auto* button = new ostrel_ui_kit::UIKitPushButton(options);
    button->setContent(content);
    if (config_.onPressed) button->setAction(config_.onPressed);
    face = button;
  }
  layout->addWidget(face);
  if (config_.tooltipInfo) {
    ostrel_ui_kit::UIKitTooltipOptions tooltip;
    tooltip.message = QString::fromStdString(config_.tooltipInfo->tooltipMessage);
    tooltip.preferBelow = config_.tooltipInfo->preferBelow;
    tooltip.waitMs = 400;
    tooltip.verticalOffset = 32;
    ostrel_ui_kit::UIKitTooltip::attach(this, tooltip);
  }
}

void IconActionButton::press() {
  if (config_.onPressed) config_.onPressed();
}

}  // namespace annotation_editor
