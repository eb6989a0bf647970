#include "varnook/common/board/item_board_components.h"

#include <QPainter>
#include <QTextDocument>
#include <QUuid>
#include <cmath>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_common/models/box2d_metadata/box_metadata.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_tokens.h"
#include "varnook/common/board/root_classifications_view.h"
#include "varnook/common/models/dataset_item_with_parsed_annotations.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::common {

using Mode = AnnotationCanvasLabelTextMode;

ostrel_common::Rect getAnnotationLabelRect(const Annotation& annotation) {
  if (const auto* a = dynamic_cast<const ImageSegmentationAnnotation*>(&annotation)) {
    return AnnotationLabelRects::segmentationMaskRle(a->segmentationData().data());
  }
  if (const auto* a = dynamic_cast<const Cuboid*>(&annotation)) return AnnotationLabelRects::cuboid(a->cuboidData());
  if (dynamic_cast<const Classification*>(&annotation)) return ostrel_common::Rect{};
  if (const auto* a = dynamic_cast<const Polygon*>(&annotation)) return a->polyline().labelRect();
  if (const auto* a = dynamic_cast<const Box*>(&annotation)) {
    const auto& d = a->boxData();
    return ostrel_common::BoxDataExtensions::labelRect({.top = d.top(), .left = d.left(), .width = d.width(), .height = d.height()});
  }
  if (const auto* a = dynamic_cast<const ObjectMask*>(&annotation)) return AnnotationLabelRects::objectMask(a->maskData());
  throw AnnotationLabelRectError("Should implement rect for annotation: " + annotation.typeName());
}

bool AnnotationLabelRules::isShown(const LayersVisibilityState& switches, AnnotationHighlightStatus status) {
  return switches.annotationOverlaysVisible &&
         (switches.tagsVisible || status == AnnotationHighlightStatus::highlighted);
}

std::set<Mode> AnnotationLabelRules::textModes(bool followSwitches, const LayersVisibilityState& switches,
                                               const std::set<Mode>& own) {
  if (followSwitches && switches.tagContentModes) return *switches.tagContentModes;
  return own;
}

std::optional<CanvasLabelContent> AnnotationLabelRules::content(const Annotation& annotation, const std::set<Mode>& modes,
                                                                const CanvasLabelOptions& options) {
  // The set's order is the fixed order object, label, trackingUid, taskResultUid.
  const std::vector<Mode> ordered(modes.begin(), modes.end());
  if (ordered.empty()) return std::nullopt;
  if (ordered.size() == 1) {
    switch (ordered.front()) {
      case Mode::label:
        return AnnotationCanvasLabels::styledLabelChips(annotation, options);
      case Mode::object:
      case Mode::trackingUid:
        return AnnotationCanvasLabels::single(annotation, ordered.front(), options);
      case Mode::taskResultUid:
        break;
    }
  }
  return AnnotationCanvasLabels::multiValue(annotation, ordered, options);
}

ScreenSizePlacement AnnotationLabelRules::placement(const ostrel_common::Rect& labelRect, double canvasScale) {
  const double s = canvasScale > 0 ? canvasScale : 1;
  return {QPointF(labelRect.left - 0.5 / s, labelRect.top), 1 / s};
}

QRectF AnnotationLabelRules::rectForViewportComputation(const Annotation& annotation, QPointF offset) {
  const auto r = getAnnotationLabelRect(annotation);
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).translated(offset);
}

namespace {

constexpr double kTextPadding = 8;

bool switchesShowImageTags(const std::shared_ptr<LayersVisibilityControllerCubit>& switches) {
  return !switches || ItemOverlayRules::imageTagsShown(switches->state());
}

// The technical font's small label style, wrapped to the box.
void layoutText(QTextDocument& doc, const QString& text, const QWidget* theme, double width) {
  auto style = ostrel_ui_kit::OstrelTokenTheme::of(theme).micro;
  style.fontFamily = ostrel_ui_kit::OstrelTokens::resolvedMono();
  doc.setDefaultFont(style.toFont());
  doc.setDocumentMargin(0);
  doc.setPlainText(text);
  doc.setTextWidth(-1);
  if (doc.idealWidth() > width - 2 * kTextPadding) doc.setTextWidth(width - 2 * kTextPadding);
}

}  // namespace

double canvasScaleOf(const QPainter& painter) {
  const QTransform t = painter.worldTransform();
  const double s = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
  return s > 0 && std::isfinite(s) ? s : 1;
}

bool LargeTextComponent::equals(const BoardComponent& other) const {
  return dynamic_cast<const LargeTextComponent*>(&other) && other.layer() == layer();
}

QSizeF LargeTextComponent::screenSize() const {
  QTextDocument doc;
  layoutText(doc, QString::fromStdString(text_.text), theme_, width_);
  return doc.size() + QSizeF(2 * kTextPadding, 2 * kTextPadding);
}

void LargeTextComponent::paint(QPainter& painter) const {
  if (!switchesShowImageTags(switches_)) return;
  QTextDocument doc;
  layoutText(doc, QString::fromStdString(text_.text), theme_, width_);
  const QSizeF box = doc.size() + QSizeF(2 * kTextPadding, 2 * kTextPadding);
  painter.save();
  painter.translate(offset_);
  const double s = canvasScaleOf(painter);
  painter.scale(1 / s, 1 / s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCardColor(theme_)));
  painter.drawRoundedRect(QRectF(QPointF(0, 0), box), 4, 4);
  painter.translate(kTextPadding, kTextPadding);
  painter.setPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getTextColor(theme_)));
  QTextOption wrap;
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.setFont(doc.defaultFont());
  painter.drawText(QRectF(QPointF(0, 0), doc.size()), QString::fromStdString(text_.text), wrap);
  painter.restore();
}

bool RootCategoriesComponent::equals(const BoardComponent& other) const {
  return dynamic_cast<const RootCategoriesComponent*>(&other) && other.layer() == layer();
}

void RootCategoriesComponent::paint(QPainter& painter) const {
  if (!switchesShowImageTags(switches_)) return;
  RootClassificationsView view(labels_, width_);
  view.resize(view.sizeHint());
  painter.save();
  painter.translate(offset_);
  const double s = canvasScaleOf(painter);
  painter.scale(1 / s, 1 / s);
  view.render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
  painter.restore();
}

bool AnnotationLabel::equals(const BoardComponent& other) const {
  const auto* o = dynamic_cast<const AnnotationLabel*>(&other);
  if (!o || o->layer() != layer()) return false;
  const auto& a = config_.annotation;
  const auto& b = o->config_.annotation;
  const bool same = a.annotation == b.annotation || (a.annotation && b.annotation && a.annotation->equals(*b.annotation));
  return same && a.highlightStatus == b.highlightStatus && config_.visible == o->config_.visible &&
         config_.offset == o->config_.offset;
}

std::optional<CanvasLabelContent> AnnotationLabel::shownContent() const {
  const auto& presentable = config_.annotation;
  if (!presentable.annotation || !config_.visible) return std::nullopt;
  const LayersVisibilityState switches = config_.switches ? config_.switches->state() : LayersVisibilityState{};
  if (!AnnotationLabelRules::isShown(switches, presentable.highlightStatus)) return std::nullopt;
  const auto modes = AnnotationLabelRules::textModes(config_.followSwitches, switches, config_.textModes);
  auto content = AnnotationLabelRules::content(*presentable.annotation, modes, config_.options);
  if (!content || content->empty()) return std::nullopt;
  return content;
}

void AnnotationLabel::paint(QPainter& painter) const {
  const auto content = shownContent();
  if (!content) return;
  const double s = canvasScaleOf(painter);
  const auto place = AnnotationLabelRules::placement(getAnnotationLabelRect(*config_.annotation.annotation), s);
  AnnotationCanvasLabelView view(*content, nullptr);
  view.resize(view.sizeHint());
  painter.save();
  painter.translate(config_.offset + place.topLeft);
  painter.scale(place.scale, place.scale);
  view.render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
  painter.restore();
}

namespace {
bool sameAnnotation(const AnnotationPtr& a, const AnnotationPtr& b) {
  return a == b || (a && b && a->equals(*b));
}
}  // namespace

bool AnnotationComponentRules::isHovered(const PresentableAnnotation& presentable, const AnnotationPtr& selectedInCategories) {
  return presentable.highlightStatus == AnnotationHighlightStatus::highlighted ||
         (selectedInCategories && sameAnnotation(presentable.annotation, selectedInCategories));
}

std::pair<double, double> AnnotationComponentRules::opacities(const AnnotationOpacityState& opacity, bool hovered) {
  return hovered ? std::pair{opacity.fillHoverOpacity, opacity.strokeHoverOpacity}
                 : std::pair{opacity.fillRegularOpacity, opacity.strokeRegularOpacity};
}

bool AnnotationComponentRules::shouldRepaint(const AnnotationPaintInputs& now, const AnnotationPaintInputs& before) {
  if (!sameAnnotation(now.annotation, before.annotation)) return true;
  const bool isObjectMask = dynamic_cast<const ObjectMask*>(now.annotation.get()) != nullptr;
  if (now.canvasScale != before.canvasScale && !isObjectMask) return true;
  return now.strokeOpacity != before.strokeOpacity || now.fillOpacity != before.fillOpacity ||
         now.highlightUnclassified != before.highlightUnclassified || now.colorMode != before.colorMode ||
         now.colorModeClassificationName != before.colorModeClassificationName ||
         now.isQuorvelDataset != before.isQuorvelDataset || now.labelColorOverride != before.labelColorOverride ||
         now.cropFromCameraDistance != before.cropFromCameraDistance || now.cropPolygonMask != before.cropPolygonMask ||
         now.serverPaletteEntries != before.serverPaletteEntries;
}

QRectF AnnotationComponentRules::rectForViewportComputation(const Annotation& annotation, QPointF offset) {
  const auto r = annotation.enclosingRect();
  if (!r) return QRectF(offset, QSizeF(0, 0));
  return QRectF(QPointF(r->left, r->top), QPointF(r->right, r->bottom)).translated(offset);
}

QSizeF AnnotationComponentRules::areaSize(const Annotation& annotation) {
  const auto r = annotation.enclosingRect();
  return r ? QSizeF(std::max(0.0, r->right), std::max(0.0, r->bottom)) : QSizeF();
}

bool AnnotationComponentRules::sameComponent(int layerA, const PresentableAnnotation& a, QPointF offsetA, bool customerA,
                                             int layerB, const PresentableAnnotation& b, QPointF offsetB, bool customerB) {
  // The whole highlight status counts: the board keeps an equal component, and a highlight that
  // ends (highlighted -> nothing highlighted) must reach it or the shape keeps its hover fill.
  return layerA == layerB && sameAnnotation(a.annotation, b.annotation) && a.highlightStatus == b.highlightStatus &&
         offsetA == offsetB && customerA == customerB;
}

bool ProviderBasedImageComponent::equals(const BoardComponent& other) const {
  return dynamic_cast<const ProviderBasedImageComponent*>(&other) && other.layer() == layer();
}

void ProviderBasedImageComponent::paint(QPainter& painter) const {
  const QRectF box(offset_, size_);
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const ProvidedImage provided = image_ ? image_() : ProvidedImage{};
  if (provided.status == ProvidedImage::Status::loaded && !provided.image.isNull()) {
    const QImage& image = provided.image;
    QSizeF shown = image.size();
    if (shown.width() > box.width() || shown.height() > box.height()) shown.scale(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.topLeft(), shown), image);
  } else {
    painter.fillRect(box, QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(theme_)));
    if (provided.status == ProvidedImage::Status::loading) {
      JxProgressIndicator indicator(nullptr, 32);
      indicator.resize(32, 32);
      painter.translate(box.center() - QPointF(16, 16));
      indicator.render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
    }
  }
  painter.restore();
}

std::optional<std::string> SensorIdComponent::relatedSensorId(const DatasetItemWithParsedAnnotations& item) {
  try {
    const QUuid own = QUuid::fromString(QString::fromStdString(item.item.uid.value_or("")));
    if (own.isNull()) return std::nullopt;
    for (const auto& related : item.item.related_items) {
      if (!related || !related->uid) continue;
      const QUuid uid = QUuid::fromString(QString::fromStdString(*related->uid));
      if (!uid.isNull() && uid == own) return related->sensor_id.value_or("");
    }
  } catch (const std::exception&) {
    // A malformed related item means no chip.
  }
  return std::nullopt;
}

QWidget* SensorIdComponent::build(const DatasetItemWithParsedAnnotations& item, QWidget* parent) {
  const auto sensor = relatedSensorId(item);
  if (!sensor) return nullptr;
  ostrel_ui_kit::UIKitChip::Config config;
  config.label = i18n::textsOf(parent).common_boardCamera() + QStringLiteral(": ") + QString::fromStdString(*sensor);
  config.borderRadius = 0;
  auto* chip = new ostrel_ui_kit::UIKitChip(config, parent);
  chip->setObjectName(QStringLiteral("jx-board-camera-chip"));
  return chip;
}

}  // namespace varnook::common
