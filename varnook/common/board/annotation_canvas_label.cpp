#include "varnook/common/board/annotation_canvas_label.h"

#include <QClipboard>
#include <QColor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"

namespace varnook::common {

namespace {

using Mode = AnnotationCanvasLabelTextMode;

std::string lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

bool has(const std::vector<Mode>& modes, Mode m) { return std::find(modes.begin(), modes.end(), m) != modes.end(); }

bool hasGroupedClassifications(const Annotation& a) { return !a.classificationsGrouped(false).empty(); }

// Which colour mode an id line's mode stands for.
bool matchesColorMode(Mode mode, AnnotationColorMode colorMode) {
  switch (mode) {
    case Mode::object:
      return colorMode != AnnotationColorMode::byClassification && colorMode != AnnotationColorMode::trackingUid;
    case Mode::label:
      return colorMode == AnnotationColorMode::byClassification;
    case Mode::trackingUid:
      return colorMode == AnnotationColorMode::trackingUid;
    case Mode::taskResultUid:
      return false;
  }
  return false;
}

std::string firstUnits(const std::string& text, int count) { return QString::fromStdString(text).left(count).toStdString(); }

CanvasLabelItem idLine(Mode mode, const std::string& id, QRgb labelColor, AnnotationColorMode colorMode) {
  CanvasLabelItem item;
  item.kind = CanvasLabelItem::Kind::idLine;
  item.text = firstUnits(id, 8);
  item.color = matchesColorMode(mode, colorMode) ? labelColor : kNeutralIdLineColor;
  item.idMode = mode;
  item.fullId = id;
  item.tooltip = std::string(mode == Mode::trackingUid ? "Tracking UID" : "Task Result UID") + " \u2014 Copy to clipboard";
  return item;
}

CanvasLabelItem chip(std::string text, QRgb color, bool icon = false) {
  CanvasLabelItem item;
  item.text = std::move(text);
  item.color = color;
  item.classificationIcon = icon;
  return item;
}

CanvasLabelItem secondaryChip(std::string text, QRgb color) {
  CanvasLabelItem item = chip(std::move(text), color);
  item.kind = CanvasLabelItem::Kind::secondaryChip;
  return item;
}

AnnotationColorOptions colorOptions(const CanvasLabelOptions& o, AnnotationColorMode mode, bool withLookup) {
  AnnotationColorOptions out;
  out.classificationName = o.colorModeClassificationName;
  out.colorMode = mode;
  out.isQuorvelDataset = o.isQuorvelDataset;
  if (withLookup) out.serverColorLookup = o.serverColorLookup;
  return out;
}

}  // namespace

QRgb AnnotationCanvasLabels::darken(QRgb color, int percent) {
  const QColor c = QColor::fromRgba(color).toHsl();
  const double lightness = std::clamp(c.lightnessF() - percent / 100.0, 0.0, 1.0);
  QColor out = QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), lightness, c.alphaF());
  return out.rgba();
}

QRgb AnnotationCanvasLabels::labelColor(const Annotation& annotation, const CanvasLabelOptions& options) {
  if (options.labelColorOverride) return *options.labelColorOverride;
  return AnnotationColors::getColor(annotation, colorOptions(options, options.colorMode, true));
}

std::optional<CanvasLabelContent> AnnotationCanvasLabels::single(const Annotation& annotation, Mode mode,
                                                                 const CanvasLabelOptions& options) {
  const std::string text = AnnotationColors::getText(annotation, mode);
  if (text.empty()) return std::nullopt;
  CanvasLabelContent out;
  out.labelColor = labelColor(annotation, options);
  CanvasLabelItem item = chip(lower(text), out.labelColor, hasGroupedClassifications(annotation));
  if (mode == Mode::taskResultUid && annotation.uid() && !annotation.uid()->empty()) item.tooltip = *annotation.uid();
  out.primary.push_back(std::move(item));
  return out;
}

CanvasLabelContent AnnotationCanvasLabels::styledLabelChips(const Annotation& annotation, const CanvasLabelOptions& options) {
  std::vector<std::string> values;
  for (const auto& label : annotation.classificationsGrouped(true)) {
    if (std::find(values.begin(), values.end(), label.text) == values.end()) values.push_back(label.text);
  }
  const bool active = options.colorMode == AnnotationColorMode::byClassification && options.colorModeClassificationName;
  CanvasLabelContent out;
  if (options.labelColorOverride) {
    out.labelColor = *options.labelColorOverride;
  } else {
    const AnnotationColorMode mode = active ? AnnotationColorMode::byClassification
                                     : options.colorMode == AnnotationColorMode::source ? AnnotationColorMode::source
                                                                                        : AnnotationColorMode::label;
    out.labelColor = AnnotationColors::getColor(annotation, colorOptions(options, mode, true));
  }
  out.background = darken(out.labelColor, 40);

  std::vector<std::string> activeValues;
  if (active) {
    const std::string wanted = lower(*options.colorModeClassificationName);
    for (const auto& child : annotation.children()) {
      const auto* c = dynamic_cast<const Classification*>(child.get());
      if (!c || c->status() != AnnotationStatus::accepted) continue;
      const auto& name = c->classificationData().object();
      if (name && lower(*name) == wanted) activeValues.push_back(c->classificationData().value());
    }
  }
  auto isActive = [&](const std::string& v) {
    return std::find(activeValues.begin(), activeValues.end(), v) != activeValues.end();
  };
  auto shown = [](const std::string& text) {
    const QString q = QString::fromStdString(text);
    return q.size() > 40 ? q.left(40).toStdString() + "..." : text;
  };

  if (!active && values.empty()) {
    out.primary.push_back(chip(annotation.strObject(), out.labelColor, hasGroupedClassifications(annotation)));
    return out;
  }
  std::vector<std::string> ordered;
  if (active) {
    for (const auto& v : values) {
      if (isActive(v)) ordered.push_back(v);
    }
    for (const auto& v : values) {
      if (!isActive(v)) ordered.push_back(v);
    }
  } else {
    ordered = values;
  }
  bool seenActive = false;
  bool gapGiven = false;
  for (const auto& v : ordered) {
    const bool on = active && isActive(v);
    CanvasLabelItem item = chip(shown(v), active && !on ? kDimmedChipColor : out.labelColor);
    item.framed = on;
    if (on) seenActive = true;
    if (!on && seenActive && !gapGiven) {
      item.topGap = 16;
      gapGiven = true;
    }
    out.primary.push_back(std::move(item));
  }
  return out;
}

std::optional<CanvasLabelContent> AnnotationCanvasLabels::multiValue(const Annotation& annotation,
                                                                     const std::vector<Mode>& modes,
                                                                     const CanvasLabelOptions& options) {
  const AnnotationColorMode colorMode = options.colorMode;
  const bool byClassification = colorMode == AnnotationColorMode::byClassification;
  const bool h = byClassification && options.colorModeClassificationName;
  const bool t = colorMode == AnnotationColorMode::trackingUid;

  std::vector<std::string> labelTexts;
  if (has(modes, Mode::label) && !h) {
    for (const auto& line : AnnotationColors::tagLines(annotation, {Mode::label})) labelTexts.push_back(lower(line.text));
  }
  const std::string objectText = has(modes, Mode::object) ? AnnotationColors::getText(annotation, Mode::object) : "";
  bool keepObject = has(modes, Mode::object);
  bool keepLabel = has(modes, Mode::label);
  if (keepObject && keepLabel &&
      std::find(labelTexts.begin(), labelTexts.end(), lower(objectText)) != labelTexts.end()) {
    if (byClassification || t) {
      keepObject = false;
    } else {
      keepLabel = false;
    }
  }

  CanvasLabelContent out;
  std::optional<CanvasLabelContent> styled;
  if (keepLabel && byClassification) styled = styledLabelChips(annotation, options);
  if (styled) {
    out.labelColor = styled->labelColor;
  } else if (options.labelColorOverride) {
    out.labelColor = *options.labelColorOverride;
  } else {
    out.labelColor = AnnotationColors::getColor(annotation, colorOptions(options, colorMode, false));
  }
  const QRgb color = out.labelColor;

  if (keepObject && !objectText.empty()) {
    if (byClassification || t) {
      out.secondary.push_back(secondaryChip(lower(objectText), color));
    } else {
      out.primary.push_back(chip(lower(objectText), color, hasGroupedClassifications(annotation)));
    }
  }
  if (keepLabel) {
    if (styled) {
      for (auto& item : styled->primary) out.primary.push_back(std::move(item));
    } else {
      for (const auto& line : AnnotationColors::tagLines(annotation, {Mode::label})) {
        out.secondary.push_back(secondaryChip(line.text, color));
      }
    }
  }
  if (has(modes, Mode::trackingUid)) {
    if (const auto uid = annotation.objectTrackingUid()) {
      const std::string text = ostrel_common::uuidToText(*uid);
      if (t) {
        out.primary.push_back(chip(text.size() > 15 ? text.substr(0, 8) : text, color, hasGroupedClassifications(annotation)));
      } else {
        out.secondary.push_back(idLine(Mode::trackingUid, text, color, colorMode));
      }
    }
  }
  if (has(modes, Mode::taskResultUid)) {
    const auto& uid = annotation.uid();
    if (uid && !uid->empty()) out.secondary.push_back(idLine(Mode::taskResultUid, *uid, color, colorMode));
  }
  if (out.empty()) return std::nullopt;
  out.background = darken(color, 40);
  return out;
}

// ---- View ----------------------------------------------------------------------------------

namespace {
constexpr double kRowHeight = 20;
constexpr double kPad = 6;
constexpr double kDivider = 7;

double itemWidth(const QFontMetricsF& m, const CanvasLabelItem& item) {
  double w = m.horizontalAdvance(QString::fromStdString(item.text)) + 2 * kPad;
  if (item.classificationIcon || item.kind == CanvasLabelItem::Kind::idLine) w += 16;
  return w;
}
}  // namespace

AnnotationCanvasLabelView::AnnotationCanvasLabelView(CanvasLabelContent content, std::function<void(QPointF)> onTap,
                                                     QWidget* parent)
    : QWidget(parent), content_(std::move(content)), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  resize(sizeHint());
}

std::vector<AnnotationCanvasLabelView::Row> AnnotationCanvasLabelView::rows() const {
  const QFontMetricsF m(ostrel_ui_kit::OstrelTokenTheme::of(this).caption.toFont());
  std::vector<Row> out;
  double y = 0;
  auto place = [&](const std::vector<CanvasLabelItem>& items) {
    for (const auto& item : items) {
      y += out.empty() ? 0 : item.topGap / 2;
      out.push_back({QRectF(kPad, y + kPad, itemWidth(m, item), kRowHeight), &item});
      y += kRowHeight;
    }
  };
  place(content_.primary);
  if (!content_.primary.empty() && !content_.secondary.empty()) y += kDivider;
  place(content_.secondary);
  return out;
}

QSize AnnotationCanvasLabelView::sizeHint() const {
  const auto r = rows();
  double w = 0;
  double h = 0;
  for (const auto& row : r) {
    w = std::max(w, row.rect.right());
    h = std::max(h, row.rect.bottom());
  }
  return QSize(static_cast<int>(std::ceil(w + kPad)), static_cast<int>(std::ceil(h + kPad)));
}

void AnnotationCanvasLabelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  if (content_.background) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(content_.background));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
  }
  const auto r = rows();
  if (!content_.primary.empty() && !content_.secondary.empty()) {
    QColor divider = QColor::fromRgba(tokens.staticWhite);
    divider.setAlphaF(0.4);
    const double y = r[content_.primary.size()].rect.top() - kDivider / 2;
    p.setPen(QPen(divider, 1));
    p.drawLine(QPointF(kPad, y), QPointF(width() - kPad, y));
  }
  for (const auto& row : r) {
    const CanvasLabelItem& item = *row.item;
    QColor fill = QColor::fromRgba(item.color);
    QColor ink = QColor::fromRgba(tokens.staticWhite);
    QFont font = tokens.caption.toFont();
    if (item.kind == CanvasLabelItem::Kind::secondaryChip) {
      fill.setAlphaF(0.25);
      ink.setAlphaF(0.65);
      font = tokens.micro.withWeight(700).toFont();
    } else if (item.kind == CanvasLabelItem::Kind::idLine) {
      fill = Qt::transparent;
      ink = QColor::fromRgba(item.color);
      font = tokens.micro.withWeight(600).toFont();
    }
    p.setBrush(fill);
    p.setPen(item.framed ? QPen(QColor::fromRgba(content_.labelColor), 2) : QPen(Qt::NoPen));
    p.drawRoundedRect(row.rect, 4, 4);
    double x = row.rect.left() + kPad;
    if (item.classificationIcon || item.idMode) {
      const char32_t glyph = item.idMode == Mode::trackingUid ? 0xF4D7 : item.idMode == Mode::taskResultUid ? 0x23 : 0xE157;
      ostrel_ui_kit::paintUIKitIcon(p, QRectF(x, row.rect.top() + 4, 12.8, 12.8),
                                    ostrel_ui_kit::UIKitIcon::fromCodePoint(glyph, ostrel_ui_kit::UIKitIconFamily::light),
                                    ink.rgba());
      x += 16;
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(x, row.rect.top(), row.rect.right() - x, row.rect.height()), Qt::AlignVCenter,
               QString::fromStdString(item.text));
  }
}

void AnnotationCanvasLabelView::mouseReleaseEvent(QMouseEvent* event) {
  for (const auto& row : rows()) {
    if (row.item->kind == CanvasLabelItem::Kind::idLine && row.rect.contains(event->position())) {
      if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(row.item->fullId));
      return;
    }
  }
  if (onTap_) onTap_(event->position());
}

}  // namespace varnook::common
