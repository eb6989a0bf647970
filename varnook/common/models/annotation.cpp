#include "varnook/common/models/annotation.h"

#include <cmath>
#include <limits>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/common/models/annotation_colors.h"

namespace varnook::common {

bool BoxData::equals(const AnnotationData& other) const {
  const auto* o = dynamic_cast<const BoxData*>(&other);
  return o && o->left_ == left_ && o->top_ == top_ && o->width_ == width_ && o->height_ == height_;
}

Rect CuboidData::rect() const {
  // std::min/max would drop a NaN operand; a NaN must make the rectangle NaN.
  auto lo = [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::min(a, b); };
  auto hi = [](double a, double b) { return std::isnan(a) || std::isnan(b) ? std::nan("") : std::max(a, b); };
  return Rect::fromLTRB(lo(end_.x, side_.x), lo(end_.yy.first, side_.yy.first), hi(end_.x, side_.x),
                        hi(end_.yy.second, side_.yy.second));
}

bool CuboidData::equals(const AnnotationData& other) const {
  const auto* o = dynamic_cast<const CuboidData*>(&other);
  return o && o->near_ == near_ && o->end_ == end_ && o->side_ == side_ && o->far_ == far_;
}

bool ClassificationData::equals(const AnnotationData& other) const {
  const auto* o = dynamic_cast<const ClassificationData*>(&other);
  return o && o->value_ == value_ && o->object_ == object_;
}

bool InvalidAnnotationData::equals(const AnnotationData& other) const {
  return dynamic_cast<const InvalidAnnotationData*>(&other) != nullptr;
}

bool annotationListsEqual(const std::vector<AnnotationPtr>& a, const std::vector<AnnotationPtr>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && !(a[i] && b[i] && a[i]->equals(*b[i]))) return false;
  }
  return true;
}

bool Annotation::sameBase(const Annotation& other) const {
  if (typeid(*this) != typeid(other)) return false;
  const bool sameData = data_ == other.data_ || (data_ && other.data_ && data_->equals(*other.data_));
  const auto& a = fields_;
  const auto& b = other.fields_;
  return sameData && a.metadata == b.metadata && annotationListsEqual(a.children, b.children) &&
         a.project == b.project && a.annotatorName == b.annotatorName && a.reviewerName == b.reviewerName &&
         a.status == b.status && a.uid == b.uid && a.reviewerUid == b.reviewerUid &&
         a.reviewerUsername == b.reviewerUsername && a.reviewerPicture == b.reviewerPicture &&
         a.annotatorUid == b.annotatorUid && a.annotatorUsername == b.annotatorUsername &&
         a.annotatorPicture == b.annotatorPicture && a.wasEdited == b.wasEdited;
}

bool Annotation::equals(const Annotation& other) const { return sameBase(other); }

bool ImageSegmentationAnnotation::equals(const Annotation& other) const {
  return sameBase(other) && static_cast<const ImageSegmentationAnnotation&>(other).object_ == object_;
}

bool ObjectMask::equals(const Annotation& other) const {
  if (!sameBase(other)) return false;
  const auto& o = static_cast<const ObjectMask&>(other);
  return o.object_ == object_ && o.dataUrl_ == dataUrl_ && o.loadStatus_ == loadStatus_ && o.objectUuid_ == objectUuid_;
}

std::shared_ptr<const ObjectMask> ObjectMask::copyWith(
    std::shared_ptr<const ostrel_common::ObjectMaskAnnotationData> data, std::optional<MaskLoadStatus> loadStatus) const {
  return std::make_shared<const ObjectMask>(data ? std::move(data) : maskDataPtr(), fields_, object_, dataUrl_,
                                            loadStatus.value_or(loadStatus_), objectUuid_);
}

const std::shared_ptr<const InvalidAnnotation>& InvalidAnnotation::constant() {
  static const std::shared_ptr<const InvalidAnnotation> instance =
      std::make_shared<const InvalidAnnotation>(std::make_shared<const InvalidAnnotationData>(), AnnotationFields{});
  return instance;
}

std::optional<AnnotationStatus> Annotation::statusFromString(const std::optional<std::string>& text) {
  if (text) {
    if (*text == "accepted") return AnnotationStatus::accepted;
    if (*text == "pending") return AnnotationStatus::pending;
    if (*text == "rejected") return AnnotationStatus::rejected;
    if (*text == "overlooked") return AnnotationStatus::overlooked;
  }
  ostrel_telemetry::debugPrintAndCaptureException(
      std::runtime_error("Cannot parse status: " + (text ? *text : std::string("null"))));
  return std::nullopt;
}

std::optional<Rect> Annotation::enclosingRect() const {
  if (const auto* rect = dynamic_cast<const ostrel_common::AnnotationDataWithRect*>(data_.get())) return rect->rect();
  if (dynamic_cast<const ClassificationData*>(data_.get())) return std::nullopt;
  ostrel_telemetry::debugThrowOrCaptureMessage("Should implement enclosingRect for annotation: " + typeName());
  return std::nullopt;
}

std::vector<LabelRenderingInfo> Annotation::classificationsGrouped(bool acceptedOnly) const {
  auto passes = [&](const Annotation& a) {
    return dynamic_cast<const Classification*>(&a) && (!acceptedOnly || a.status() == AnnotationStatus::accepted);
  };
  std::optional<std::string> own;
  if (passes(*this)) own = static_cast<const Classification&>(*this).classificationData().value();
  std::vector<LabelRenderingInfo> collected;
  for (const auto& child : fields_.children) {
    if (!child || !passes(*child)) continue;
    for (auto& label : child->classificationsGrouped(acceptedOnly)) collected.push_back(std::move(label));
  }
  if (!own) return collected;
  if (!collected.empty()) {
    for (auto& label : collected) label.text = *own + " " + kClassificationLabelSeparator + " " + label.text;
    return collected;
  }
  return {LabelRenderingInfo{*own, AnnotationColors::getColor(*this), weak_from_this().lock()}};
}

AnnotationSource AnnotationSource::of(const Annotation& annotation) {
  const auto& metadata = annotation.metadata();
  if (!metadata || !metadata->is_object()) return unspecified();
  const nlohmann::ordered_json* provenance = nullptr;
  if (auto it = metadata->find("provenance"); it != metadata->end() && !it->is_null()) {
    provenance = &*it;
  } else if (auto alt = metadata->find("_provenance"); alt != metadata->end()) {
    provenance = &*alt;
  }
  if (!provenance || !provenance->is_object()) return unspecified();
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = provenance->find(key);
    if (it == provenance->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto origin = text("origin");
  const auto model = text("model");
  const auto runId = text("run_id");
  if (origin == "manual_draw") return manual();
  if (origin == "converted_3d") return converted3d();
  if (origin == "imported") return imported();
  if (origin == "model" && (runId || model)) {
    std::string label = model && runId ? *model + " \u2014 " + *runId : (model ? *model : *runId);
    return {runId ? *runId : *model, std::move(label), true};
  }
  return unspecified();
}

namespace {
Rect labelStrip(double x, double y) {
  return Rect::fromLTWH(x, y, std::numeric_limits<double>::denorm_min(), 20);
}
}  // namespace

Rect AnnotationLabelRects::objectMask(const ostrel_common::ObjectMaskAnnotationData& data) {
  const auto anchor = data.mask()->labelAnchor();
  if (!anchor) return Rect{};
  return labelStrip(anchor->x, anchor->y);
}

Rect AnnotationLabelRects::segmentationMaskRle(const ostrel_common::SegmentationMaskRle& mask) {
  const Rect r = mask.getAnnotationEnclosingRect();
  return labelStrip(r.left, r.bottom);
}

Rect AnnotationLabelRects::cuboid(const CuboidData& data) {
  const Edge& edge = data.end().x < data.near().x ? data.end() : data.near();
  return labelStrip(edge.x, edge.yy.second);
}

}  // namespace varnook::common
