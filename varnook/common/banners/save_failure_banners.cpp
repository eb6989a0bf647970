#include "varnook/common/banners/save_failure_banners.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/i18n/texts_of.h"

namespace varnook {

using namespace ostrel_ui_kit;

namespace {
constexpr QRgb kRed = 0xFFD93636;
constexpr QRgb kAmber = 0xFFF7B100;
}  // namespace

SequenceOutcomeFormBanner::SequenceOutcomeFormBanner(SequenceOutcomeSaveFailure failure, const QStringList& details,
                                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName("jx-datasets-sequence-outcome-form-error");
  const auto& s = i18n::textsOf(parent ? parent : this);
  QString headline;
  switch (failure) {
    case SequenceOutcomeSaveFailure::validation: headline = s.sequenceOutcome_saveInvalid(); break;
    case SequenceOutcomeSaveFailure::permission: headline = s.sequenceOutcome_permissionDenied(); break;
    case SequenceOutcomeSaveFailure::other: headline = s.sequenceOutcome_saveFailed(); break;
  }
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 8);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(2);
  outer->addLayout(column);
  auto* head = osMakeLabel(headline, UIKitTheme::osBodyExtraSmall().withWeight(UIKitTheme::osBodySmall_w600().fontWeight),
                           UIKitColor::getTextColor(this), this);
  head->setObjectName("jx-outcome-banner-headline");
  head->setWordWrap(true);
  column->addWidget(head);
  const QRgb detailColor = UIKitTheme::isDarkMode(this) ? 0xFFFFFFFF : 0xFF000000;
  for (const QString& detail : details.mid(0, kMaxDetails)) {
    auto* line = osMakeLabel(detail, UIKitTheme::osBodyExtraSmall(), detailColor, this);
    line->setObjectName("jx-outcome-banner-detail");
    line->setTextFormat(Qt::PlainText);  // server messages, never markup
    line->setWordWrap(true);
    column->addWidget(line);
  }
}

QString SequenceOutcomeFormBanner::headline() const {
  return findChild<QLabel*>("jx-outcome-banner-headline")->text();
}

QStringList SequenceOutcomeFormBanner::shownDetails() const {
  QStringList out;
  for (auto* l : findChildren<QLabel*>("jx-outcome-banner-detail")) out << l->text();
  return out;
}

void SequenceOutcomeFormBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QColor::fromRgba(kRed);
  fill.setAlphaF(0.08f);
  p.setBrush(fill);
  p.setPen(QColor::fromRgba(kRed));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5), 4, 4);
}

ReviewPanelBanner::ReviewPanelBanner(const QString& text, QRgb color, std::optional<ReviewPanelBannerAction> action,
                                     QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 8, 0, 0);
  row->setSpacing(8);
  auto* label = osMakeLabel(text, UIKitTheme::osBodySmall(), color, this);
  label->setObjectName("jx-review-banner-text");
  label->setWordWrap(true);
  row->addWidget(label, 1);
  if (action) {
    auto* button = new UIKitButton({.label = action->label,
                                    .style = UIKitButtonStyle::ghost,
                                    .size = UIKitButtonSize::xs,
                                    .action =
                                        [f = action->onPressed] {
                                          try {
                                            if (f) f();
                                          } catch (...) {
                                            ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
                                          }
                                        }},
                                   this);
    button->setObjectName(action->key);
    row->addWidget(button);
    action_ = button;
  }
}

QString ReviewPanelBanner::text() const { return findChild<QLabel*>("jx-review-banner-text")->text(); }

ReviewPanelBanner* lineReviewSaveFailedBanner(std::function<void()> retry, QWidget* parent) {
  const auto& s = i18n::textsOf(parent);
  auto* banner = new ReviewPanelBanner(
      s.lineReview_saveFailed(), kRed, ReviewPanelBannerAction{"jx-line-review-save-retry", s.lineReview_retry(), std::move(retry)},
      parent);
  banner->setObjectName("jx-line-review-save-error");
  return banner;
}

ReviewPanelBanner* lineReviewReloadedBanner(QWidget* parent) {
  auto* banner = new ReviewPanelBanner(i18n::textsOf(parent).lineReview_reloaded(), kAmber, std::nullopt, parent);
  banner->setObjectName("jx-line-review-reloaded");
  return banner;
}

}  // namespace varnook
