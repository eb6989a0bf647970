#include "varnook/common/board/root_classifications_view.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"
#include "varnook/common/models/user_access.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {

namespace {

using ostrel_ui_kit::OstrelTokens;
using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;

constexpr double kPadding = 10;
constexpr double kChipGap = 6;
constexpr double kChipPaddingX = 6;
constexpr double kChipHeight = 20;
constexpr double kChipRadius = 4;

std::string trimmed(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

bool sameLabels(const std::vector<LabelRenderingInfo>& a, const std::vector<LabelRenderingInfo>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.text == y.text && x.color == y.color && x.classification == y.classification;
  });
}

double channel(int c) {
  const double v = c / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

QFont chipFont(const QWidget* w, int weight) {
  auto style = OstrelTokenTheme::of(w).micro.withSize(11).withWeight(weight);
  style.fontFamily = OstrelTokens::resolvedMono();
  return style.toFont();
}

QString chipValuePrefix() { return QStringLiteral(": "); }

double textWidth(const QWidget* w, const LabelRenderingInfo& label) {
  const auto split = RootClassificationsView::splitLabel(label.text);
  double width = QFontMetricsF(chipFont(w, 600)).horizontalAdvance(QString::fromStdString(split.name));
  if (split.value && !split.value->empty()) {
    width += QFontMetricsF(chipFont(w, 400)).horizontalAdvance(chipValuePrefix());
    width += QFontMetricsF(chipFont(w, 700)).horizontalAdvance(QString::fromStdString(*split.value));
  }
  return width;
}

constexpr double kPencilGap = 6;
constexpr double kPencilSize = 9;

}  // namespace

RootClassificationsView::RootClassificationsView(std::vector<LabelRenderingInfo> labels, double maxWidth, QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth) {
  setLabels(std::move(labels));
}

void RootClassificationsView::setLabels(std::vector<LabelRenderingInfo> labels) {
  if (!sortedLabels_.empty() || !labels_.empty()) {
    if (sameLabels(labels, labels_)) return;
  }
  labels_ = std::move(labels);
  sortedLabels_ = labels_;
  // Code-unit order, as the texts are compared everywhere else.
  std::stable_sort(sortedLabels_.begin(), sortedLabels_.end(), [](const auto& a, const auto& b) {
    return QString::fromStdString(a.text) < QString::fromStdString(b.text);
  });
  updateGeometry();
  update();
}

RootClassificationsView::SplitLabel RootClassificationsView::splitLabel(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return {trimmed(text), std::nullopt};
  return {trimmed(text.substr(0, colon)), trimmed(text.substr(colon + 1))};
}

QRgb RootClassificationsView::chipTextColor(QRgb chipColor) {
  const double luminance =
      0.2126 * channel(qRed(chipColor)) + 0.7152 * channel(qGreen(chipColor)) + 0.0722 * channel(qBlue(chipColor));
  return luminance > 0.5 ? qRgba(0, 0, 0, 222) : qRgba(255, 255, 255, 255);
}

double RootClassificationsView::headerHeight() const { return 28; }

bool RootClassificationsView::mayEditClassifications(const ostrel_api::User* user) {
  return user && (user->has_staff_privilege.value_or(false) || UserExtensions::inGroup(*user, kReviewGroup));
}

void RootClassificationsView::setEditing(ClassificationEditing editing) {
  editing_ = std::move(editing);
  setMouseTracking(editing_.allowed && editing_.edit);
  updateGeometry();
  update();
}

std::optional<std::string> RootClassificationsView::editKey(const LabelRenderingInfo& label) const {
  if (!editing_.allowed || !editing_.edit) return std::nullopt;
  const auto* classification = dynamic_cast<const Classification*>(label.classification.get());
  if (!classification || classification->status() != AnnotationStatus::accepted || !classification->uid()) {
    return std::nullopt;
  }
  return "edit-classification-tag-" + *classification->uid();
}

double RootClassificationsView::chipWidth(const LabelRenderingInfo& label) const {
  const double pencil = editKey(label) ? kPencilGap + kPencilSize : 0;
  return textWidth(this, label) + pencil + 2 * kChipPaddingX;
}

std::vector<std::pair<std::string, QRectF>> RootClassificationsView::editableChips() const {
  std::vector<std::pair<std::string, QRectF>> out;
  for (const auto& chip : layoutChips(width())) {
    if (auto key = editKey(*chip.label)) out.emplace_back(*key, chip.rect);
  }
  return out;
}

const LabelRenderingInfo* RootClassificationsView::editableChipAt(QPointF point) const {
  for (const auto& chip : layoutChips(width())) {
    if (chip.rect.contains(point) && editKey(*chip.label)) return chip.label;
  }
  return nullptr;
}

void RootClassificationsView::mouseMoveEvent(QMouseEvent* event) {
  if (editableChipAt(event->position())) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
  QWidget::mouseMoveEvent(event);
}

void RootClassificationsView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (const auto* label = editableChipAt(event->position())) {
      // The action may rebuild this view: hold the classification, not the label.
      const AnnotationPtr classification = label->classification;
      const auto edit = editing_.edit;
      edit(classification);
      return;
    }
  }
  QWidget::mouseReleaseEvent(event);
}

std::vector<RootClassificationsView::ChipBox> RootClassificationsView::layoutChips(double width) const {
  std::vector<ChipBox> out;
  const double inner = std::max(0.0, width - 2 * kPadding);
  double x = 0;
  double y = headerHeight() + kPadding;
  for (const auto& label : sortedLabels_) {
    const double w = std::min(chipWidth(label), inner);
    if (x > 0 && x + w > inner) {
      x = 0;
      y += kChipHeight + kChipGap;
    }
    out.push_back({QRectF(kPadding + x, y, w, kChipHeight), &label});
    x += w + kChipGap;
  }
  return out;
}

QSize RootClassificationsView::sizeHint() const {
  const double width = maxWidth_;
  double height = headerHeight() + 2 * kPadding;
  if (sortedLabels_.empty()) {
    height += 18;
  } else {
    const auto chips = layoutChips(width);
    height = chips.back().rect.bottom() + kPadding;
  }
  return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void RootClassificationsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  const auto& texts = varnook::i18n::textsOf(this);
  QColor panel = QColor::fromRgba(tokens.staticBlack);
  panel.setAlphaF(0.75);
  p.setPen(Qt::NoPen);
  p.setBrush(panel);
  p.drawRoundedRect(QRectF(rect()), 6, 6);

  // Header: tags icon, title, count; a separator below.
  const QRgb white = tokens.staticWhite;
  ostrel_ui_kit::paintUIKitIcon(p, QRectF(kPadding, 8, 12, 12), UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::solid), white);
  QFont title = tokens.caption.withWeight(600).toFont();
  p.setFont(title);
  p.setPen(QColor::fromRgba(white));
  const QString heading = texts.common_boardClassifications();
  p.drawText(QPointF(kPadding + 18, 18), heading);
  p.setPen(QColor::fromRgba(tokens.textTertiary));
  p.drawText(QPointF(kPadding + 18 + QFontMetricsF(title).horizontalAdvance(heading) + 6, 18),
             QStringLiteral("(%1)").arg(sortedLabels_.size()));
  QColor line = QColor::fromRgba(white);
  line.setAlphaF(0.15);
  p.setPen(QPen(line, 1));
  p.drawLine(QPointF(0, headerHeight()), QPointF(width(), headerHeight()));

  if (sortedLabels_.empty()) {
    p.setFont(tokens.caption.toFont());
    p.setPen(QColor::fromRgba(tokens.textTertiary));
    p.drawText(QPointF(kPadding, headerHeight() + kPadding + 12), texts.common_boardNoClassifications());
    return;
  }
  for (const auto& chip : layoutChips(width())) {
    const QRgb fill = chip.label->color;
    const QRgb ink = chipTextColor(fill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill));
    p.drawRoundedRect(chip.rect, kChipRadius, kChipRadius);
    const auto split = splitLabel(chip.label->text);
    const double baseline = chip.rect.top() + 14;
    double x = chip.rect.left() + kChipPaddingX;
    p.setClipRect(chip.rect);
    p.setFont(chipFont(this, 600));
    p.setPen(QColor::fromRgba(ink));
    const QString name = QString::fromStdString(split.name);
    p.drawText(QPointF(x, baseline), name);
    x += QFontMetricsF(p.font()).horizontalAdvance(name);
    if (split.value && !split.value->empty()) {
      QColor dim = QColor::fromRgba(ink);
      dim.setAlphaF(dim.alphaF() * 0.7);
      p.setFont(chipFont(this, 400));
      p.setPen(dim);
      p.drawText(QPointF(x, baseline), chipValuePrefix());
      x += QFontMetricsF(p.font()).horizontalAdvance(chipValuePrefix());
      p.setFont(chipFont(this, 700));
      p.setPen(QColor::fromRgba(ink));
      p.drawText(QPointF(x, baseline), QString::fromStdString(*split.value));
      x += QFontMetricsF(p.font()).horizontalAdvance(QString::fromStdString(*split.value));
    }
    if (editKey(*chip.label)) {
      QColor pencil = QColor::fromRgba(ink);
      pencil.setAlphaF(pencil.alphaF() * 0.8);
      ostrel_ui_kit::paintUIKitIcon(p, QRectF(x + kPencilGap, chip.rect.center().y() - kPencilSize / 2, kPencilSize, kPencilSize),
                                    UIKitIcon::fromCodePoint(0xF304, UIKitIconFamily::solid), pencil.rgba());
    }
    p.setClipping(false);
  }
}

SemanticSearchDegradedNotice::SemanticSearchDegradedNotice(QWidget* child, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, noticeHeight(), 0, 0);
  column->setSpacing(0);
  if (child) column->addWidget(child, 1);
}

QString SemanticSearchDegradedNotice::noticeText() const {
  return varnook::i18n::textsOf(this).datasetItemsEmbeddingsSearchDegraded();
}

int SemanticSearchDegradedNotice::noticeHeight() const { return 36; }

void SemanticSearchDegradedNotice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb amber = ostrel_ui_kit::UIKitColor::getWarning1(this);
  ostrel_ui_kit::paintUIKitIcon(p, QRectF(8, 6, 10, 10), UIKitIcon::fromCodePoint(0xF071, UIKitIconFamily::light), amber);
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  p.setFont(tokens.caption.toFont());
  p.setPen(QColor::fromRgba(amber));
  // At most two lines, the second elided.
  const QRectF box(24, 2, std::max(0, width() - 32), noticeHeight() - 4);
  QFontMetricsF metrics(p.font());
  QTextLayout layout(noticeText(), p.font());
  layout.beginLayout();
  double y = box.top();
  for (int lineNo = 0; lineNo < 2; ++lineNo) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    const QString rest = noticeText().mid(line.textStart());
    const bool last = lineNo == 1 && line.textStart() + line.textLength() < noticeText().size();
    const QString shown = last ? metrics.elidedText(rest, Qt::ElideRight, box.width())
                               : rest.left(line.textLength());
    p.drawText(QPointF(box.left(), y + metrics.ascent()), shown);
    y += metrics.lineSpacing();
  }
  layout.endLayout();
}

}  // namespace varnook::common
