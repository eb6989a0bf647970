#include "ostrel_common/kanban/kanban_card_view.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_color_transition.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/icon_button/ui_kit_icon_button.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_common {

using ostrel_ui_kit::OsTextLine;
using ostrel_ui_kit::OsTextStyle;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitTheme;

namespace {

constexpr QRgb kDarkInk = 0xFF1B1B1B;
constexpr QRgb kWhite = 0xFFFFFFFF;

enum class ReviewTone { none, success, warning, danger };

ReviewTone reviewTone(const std::string& id) {
  static const std::vector<std::pair<ReviewTone, std::vector<std::string>>> table = {
      {ReviewTone::success, {"customer_approved", "ostrel_qc_passed"}},
      {ReviewTone::warning,
       {"review_4d", "review_2d", "final_review", "qc_audit", "customer_review", "calibration_review",
        "ready_for_ostrel_qc"}},
      {ReviewTone::danger, {"rework", "rework_requested"}},
  };
  for (const auto& [tone, ids] : table) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return tone;
  }
  return ReviewTone::none;
}

// The short id's style: the medium label at `size` in a monospaced family, as the theme's
// technical typography resolves it.
OsTextStyle monoStyle(double size) {
  OsTextStyle style = UIKitTheme::osLabelMedium().withSize(size);
  style.fontFamilyFallback = QStringList{"Roboto Mono", "JetBrains Mono", "monospace"} + style.fontFamilyFallback;
  return ostrel_ui_kit::osTechnicalTextStyle(style);
}

// The chip (a pill with the status label) or the dot of a review state.
class ReviewStateMarker : public QWidget {
 public:
  ReviewStateMarker(SequenceStatus status, bool chip, QWidget* parent)
      : QWidget(parent), status_(std::move(status)), chip_(chip) {
    setObjectName(chip ? QStringLiteral("kanban-review-chip") : QStringLiteral("kanban-review-dot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    style_ = UIKitTheme::osLabelExtraSmall().withWeight(500);
    setFixedSize(sizeHint());
  }
  QSize sizeHint() const override {
    if (!kanbanReviewStateColor(status_.id, this)) return {0, 0};
    if (!chip_) return {8, 8};
    const QFontMetricsF fm(style_.toFont());
    return QSize(qCeil(fm.horizontalAdvance(QString::fromStdString(status_.label))) + 16,
                 qCeil(style_.lineHeightPx()) + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto color = kanbanReviewStateColor(status_.id, this);
    if (!color) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(*color));
    const QRectF r = rect();
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    if (!chip_) return;
    p.setFont(style_.toFont());
    p.setPen(QColor::fromRgba(kanbanOnReviewStateColor(status_.id)));
    p.drawText(r.adjusted(8, 2, -8, -2), Qt::AlignCenter, QString::fromStdString(status_.label));
  }

 private:
  SequenceStatus status_;
  bool chip_;
  OsTextStyle style_;
};

QWidget* gap(int width, QWidget* parent) {
  auto* w = new QWidget(parent);
  w->setFixedSize(width, 1);
  return w;
}

}  // namespace

QString kanbanShortUid(const QUuid& uid) {
  QString text = uid.toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
  return text.size() > 6 ? QStringLiteral("seq_") + text.left(6) : text;
}

std::optional<QRgb> kanbanReviewStateColor(const std::string& statusId, const QWidget* context) {
  switch (reviewTone(statusId)) {
    case ReviewTone::success: return UIKitColor::getSuccess1(context);
    case ReviewTone::warning: return UIKitColor::getWarning1(context);
    case ReviewTone::danger: return UIKitColor::getDanger1(context);
    case ReviewTone::none: break;
  }
  return std::nullopt;
}

QRgb kanbanOnReviewStateColor(const std::string& statusId) {
  const auto tone = reviewTone(statusId);
  return tone == ReviewTone::success || tone == ReviewTone::warning ? kDarkInk : kWhite;
}

void kanbanRunTap(std::function<void()> tap) { ostrel_ui_kit::osCallSafely(tap); }

// ---------------------------------------------------------------------------------------------

HoverUnderlineText::HoverUnderlineText(QString text, std::function<void()> onTap, QString tooltip, OsTextStyle style,
                                       QWidget* parent)
    : QWidget(parent), text_(std::move(text)), onTap_(std::move(onTap)), style_(std::move(style)) {
  setObjectName(QStringLiteral("kanban-dataset-link"));
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text_);
  ostrel_ui_kit::UIKitTooltip::attach(this, {.message = tooltip});
}

QSize HoverUnderlineText::sizeHint() const {
  const QFontMetricsF fm(style_.toFont());
  return QSize(qCeil(fm.horizontalAdvance(text_)), qCeil(style_.lineHeightPx()));
}

QSize HoverUnderlineText::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void HoverUnderlineText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont font = style_.toFont();
  font.setUnderline(hovered_);
  p.setFont(font);
  p.setPen(QColor::fromRgba(style_.color.value_or(UIKitColor::getForeground3(this))));
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(text_, Qt::ElideRight, width()));
}

void HoverUnderlineText::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void HoverUnderlineText::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void HoverUnderlineText::mousePressEvent(QMouseEvent* e) { e->accept(); }

void HoverUnderlineText::mouseReleaseEvent(QMouseEvent* e) {
  // The link's own action only: the card under it does not see this click.
  e->accept();
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) {
    kanbanRunTap(onTap_);
  }
}

// ---------------------------------------------------------------------------------------------

KanbanCardView::KanbanCardView(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("kanban-card"));
  setFixedWidth(qRound(config_.width));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  look_ = new ostrel_ui_kit::OsColorTransition(120, [this] { update(); }, this);
  look_->setEasingCurve(QEasingCurve::OutCubic);
  if (config_.density == KanbanDensity::comfortable) {
    buildComfortable();
  } else {
    buildCompact();
  }
  applyColors();
  // A theme change recolours at once, without the glide.
  connect(&ostrel_ui_kit::OstrelTokenTheme::instance(), &ostrel_ui_kit::OstrelTokenTheme::changed, this, [this] {
    applyColors();
    look_->setTarget({backgroundColor(), borderColor(), 0}, true);
  });
}

void KanbanCardView::buildComfortable() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(2);
  auto* idRow = new QHBoxLayout;
  idRow->setContentsMargins(0, 0, 0, 0);
  idRow->setSpacing(0);
  id_ = new OsTextLine(kanbanShortUid(config_.uid), monoStyle(12), 0, this);
  idRow->addWidget(id_, 1);
  copySlot_ = new QWidget(this);
  auto* slotRow = new QHBoxLayout(copySlot_);
  slotRow->setContentsMargins(4, 0, 4, 0);
  makeCopyButton();
  copySlot_->setVisible(false);
  idRow->addWidget(copySlot_);
  if (config_.showReviewState) {
    marker_ = new ReviewStateMarker(config_.status, true, this);
    idRow->addWidget(marker_, 0, Qt::AlignVCenter);
  }
  // The row keeps the height it has with the button, so hovering does not move the lines below.
  auto* idRowHost = new QWidget(this);
  idRowHost->setLayout(idRow);
  idRowHost->setFixedHeight(std::max(copySlot_->sizeHint().height(), id_->sizeHint().height()));
  column->addWidget(idRowHost);
  title_ = new OsTextLine(QString(config_.title), UIKitTheme::osLabelLarge().withWeight(500), 0, this);
  column->addWidget(title_);
  link_ = new HoverUnderlineText(config_.subTitle.text, config_.subTitle.onTap, config_.subTitle.tooltip,
                                 UIKitTheme::osLabelMedium(), this);
  column->addWidget(link_);
  if (config_.approvalText) {
    approval_ = new OsTextLine(*config_.approvalText, UIKitTheme::osLabelMedium(), 0, this);
    column->addWidget(approval_);
  }
}

void KanbanCardView::makeCopyButton() {
  // The button takes its colour when made: a new theme makes a new button.
  delete copyButton_;
  const QString uidText = config_.uid.toString(QUuid::WithoutBraces);
  copyButton_ = new ostrel_ui_kit::UIKitIconButton(
      {.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF0C5, ostrel_ui_kit::UIKitIconFamily::light),
       .color = UIKitColor::getForeground3(this),
       .size = 16,
       .onPressed = [uidText] {
         if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(uidText);
       },
       .tooltip = QStringLiteral("Copy ID")},
      copySlot_);
  copySlot_->layout()->addWidget(copyButton_);
}

void KanbanCardView::buildCompact() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 12, 6);
  row->setSpacing(0);
  id_ = new OsTextLine(kanbanShortUid(config_.uid), monoStyle(11), 0, this);
  id_->setFixedWidth(64);
  row->addWidget(id_, 0, Qt::AlignVCenter);
  row->addWidget(gap(8, this));
  title_ = new OsTextLine(config_.title, UIKitTheme::osLabelMedium(), 0, this);
  row->addWidget(title_, 1, Qt::AlignVCenter);
  if (config_.approvalText) {
    static const QString kPrefix = QStringLiteral("Approval: ");
    QString shown = *config_.approvalText;
    if (const auto at = shown.indexOf(kPrefix); at >= 0) shown.remove(at, kPrefix.size());
    row->addWidget(gap(8, this));
    detail_ = new OsTextLine(shown, UIKitTheme::osLabelExtraSmall().withWeight(500), 0, this);
    detail_->setObjectName(QStringLiteral("kanban-card-compact-detail"));
    detail_->setMaximumWidth(72);
    // It takes the pointer only for its tooltip; clicks still reach the card.
    detail_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    ostrel_ui_kit::UIKitTooltip::attach(detail_, {.message = *config_.approvalText});
    row->addWidget(detail_, 0, Qt::AlignVCenter);
  }
  if (config_.showReviewState) {
    marker_ = new ReviewStateMarker(config_.status, false, this);
    row->addWidget(marker_, 0, Qt::AlignVCenter);
  }
}

void KanbanCardView::applyColors() {
  const QRgb fg3 = UIKitColor::getForeground3(this);
  id_->setColor(fg3);
  title_->setColor(UIKitColor::getForeground1(this));
  if (approval_) approval_->setColor(UIKitColor::getServiceReadyColor(this));
  if (detail_) detail_->setColor(UIKitColor::getServiceReadyColor(this));
  if (copyButton_ && copyButton_->shownColor() != fg3) makeCopyButton();
  if (link_) link_->update();
  if (marker_) marker_->update();
  look_->setTarget({backgroundColor(), borderColor(), 0}, true);
}

QRgb KanbanCardView::backgroundColor() const {
  return hovered_ ? UIKitColor::getBackground3(this) : UIKitColor::getAppCardColor(this);
}

QRgb KanbanCardView::borderColor() const {
  return focused_ ? UIKitColor::getPrimaryButton(this) : UIKitColor::getWebBorderColor(this);
}

void KanbanCardView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto shown = look_->current();
  p.setPen(QPen(QColor::fromRgba(shown[1]), 1));
  p.setBrush(QColor::fromRgba(shown[0]));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void KanbanCardView::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  if (copySlot_) copySlot_->setVisible(hovered);
  look_->setTarget({backgroundColor(), borderColor(), 0});
}

void KanbanCardView::enterEvent(QEnterEvent*) { setHovered(true); }

void KanbanCardView::leaveEvent(QEvent*) { setHovered(false); }

void KanbanCardView::focusInEvent(QFocusEvent*) {
  focused_ = true;
  look_->setTarget({backgroundColor(), borderColor(), 0});
}

void KanbanCardView::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  look_->setTarget({backgroundColor(), borderColor(), 0});
}

void KanbanCardView::mousePressEvent(QMouseEvent* e) { e->accept(); }

void KanbanCardView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && config_.onTap) {
    kanbanRunTap(config_.onTap);
  }
}

void KanbanCardView::keyPressEvent(QKeyEvent* e) {
  if (config_.onTap && ostrel_ui_kit::osIsActivateKey(e)) {
    kanbanRunTap(config_.onTap);
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace ostrel_common
