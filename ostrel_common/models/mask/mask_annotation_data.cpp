#include "ostrel_common/models/mask/mask_annotation_data.h"

#include <QRectF>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

namespace {

std::size_t combine(std::size_t h, std::size_t v) { return h * 1000003u ^ v; }

// Deep equality of JSON values in which maps compare without regard to key order (values read
// from JSON in another key order are the same attributes); lists compare element by element.
// An explicit stack keeps deeply nested values off the call stack.
bool deepEquals(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  std::vector<std::pair<const nlohmann::ordered_json*, const nlohmann::ordered_json*>> pending{{&a, &b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (x->is_object() && y->is_object()) {
      if (x->size() != y->size()) return false;
      for (auto it = x->begin(); it != x->end(); ++it) {
        const auto other = y->find(it.key());
        if (other == y->end()) return false;
        pending.emplace_back(&*it, &*other);
      }
    } else if (x->is_array() && y->is_array()) {
      if (x->size() != y->size()) return false;
      for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
    } else if (x->is_structured() || y->is_structured() || !(*x == *y)) {
      return false;
    }
  }
  return true;
}

// Consistent with deepEquals: a map hashes its keys and their count, in any order.
std::size_t deepHash(const nlohmann::ordered_json& j) {
  if (!j.is_object()) return j.is_array() ? j.size() : std::hash<nlohmann::ordered_json>()(j);
  std::size_t keys = 0;
  for (auto it = j.begin(); it != j.end(); ++it) keys += std::hash<std::string>()(it.key());
  return combine(j.size(), keys);
}

bool sameClassifications(const ObjectMaskAnnotationData::Classifications& a,
                         const ObjectMaskAnnotationData::Classifications& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [k, v] : a) {
    const auto it = b.find(k);
    if (it == b.end() || it->second != v) return false;
  }
  return true;
}

}  // namespace

// --- ObjectMaskAnnotationData -------------------------------------------------------------------

ObjectMaskAnnotationData::ObjectMaskAnnotationData(std::shared_ptr<SegmentationMask2D> mask,
                                                   std::optional<QUuid> trackingUid,
                                                   Classifications classifications,
                                                   nlohmann::ordered_json attributes,
                                                   std::optional<bool> uncertainty)
    : mask_(std::move(mask)),
      trackingUid_(std::move(trackingUid)),
      classifications_(std::move(classifications)),
      attributes_(attributes.is_object() ? std::move(attributes) : nlohmann::ordered_json::object()),
      uncertainty_(uncertainty) {
  if (!mask_) throw ArgumentError("an object mask needs a mask");
}

Rect ObjectMaskAnnotationData::rect() const {
  return mask_->boundingBox().value_or(Rect{});
}

bool ObjectMaskAnnotationData::equals(const AnnotationData& other) const {
  const auto* o = dynamic_cast<const ObjectMaskAnnotationData*>(&other);
  return o && *mask_ == *o->mask_ && trackingUid_ == o->trackingUid_ &&
         sameClassifications(classifications_, o->classifications_) && deepEquals(attributes_, o->attributes_) &&
         uncertainty_ == o->uncertainty_;
}

std::size_t ObjectMaskAnnotationData::hashCode() const {
  std::size_t h = mask_->hashCode();
  h = combine(h, trackingUid_ ? qHash(*trackingUid_) : 0);
  std::size_t entries = 0;  // summed: the order of the entries does not count
  for (const auto& [k, v] : classifications_) entries += std::hash<std::string>()(k) ^ (std::hash<std::string>()(v) << 1);
  h = combine(h, entries);
  h = combine(h, deepHash(attributes_));
  h = combine(h, uncertainty_ ? (*uncertainty_ ? 2 : 1) : 0);
  return h;
}

nlohmann::ordered_json ObjectMaskAnnotationData::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["rle"] = mask_->toRle();
  json["image_width"] = mask_->imageWidth();
  json["image_height"] = mask_->imageHeight();
  if (trackingUid_) json["tracking_uid"] = uuidToText(*trackingUid_);
  if (!classifications_.empty()) {
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    for (const auto& [k, v] : classifications_) c[k] = v;
    json["classifications"] = std::move(c);
  }
  if (!attributes_.empty()) json["attributes"] = attributes_;
  if (uncertainty_) json["uncertainty"] = *uncertainty_;
  return json;
}

std::shared_ptr<const ObjectMaskAnnotationData> ObjectMaskAnnotationData::fromJson(
    const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw FormatException("object mask: not a JSON object");
  auto dimension = [&](const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > std::numeric_limits<int>::max())
      throw FormatException(std::string("object mask: \"") + key + "\" must be a non-negative integer");
    return static_cast<int>(it->get<std::int64_t>());
  };
  const int width = dimension("image_width");
  const int height = dimension("image_height");
  auto rleIt = json.find("rle");
  if (rleIt == json.end() || !rleIt->is_array()) throw FormatException("object mask: \"rle\" must be a list");
  SegmentationMask2D::RunList runs;
  runs.reserve(rleIt->size());
  for (const auto& v : *rleIt) {
    if (!v.is_number_integer()) throw FormatException("object mask: \"rle\" must hold integers");
    // Unsigned values above the signed range would wrap; they are malformed lengths anyway.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw FormatException("object mask: run length out of range");
    runs.push_back(v.get<std::int64_t>());
  }
  std::optional<QUuid> trackingUid;
  if (auto it = json.find("tracking_uid"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) throw FormatException("object mask: \"tracking_uid\" must be text");
    trackingUid = parseUuid(it->get<std::string>());
  }
  Classifications classifications;
  if (auto it = json.find("classifications"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw FormatException("object mask: \"classifications\" must be a map");
    for (const auto& [k, v] : it->items()) {
      if (!v.is_string()) throw FormatException("object mask: classification values must be text");
      classifications[k] = v.get<std::string>();
    }
  }
  nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
  if (auto it = json.find("attributes"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw FormatException("object mask: \"attributes\" must be a map");
    attributes = *it;
  }
  std::optional<bool> uncertainty;
  if (auto it = json.find("uncertainty"); it != json.end() && !it->is_null()) {
    if (!it->is_boolean()) throw FormatException("object mask: \"uncertainty\" must be a boolean");
    uncertainty = it->get<bool>();
  }
  auto mask = std::make_shared<SegmentationMask2D>(SegmentationMask2D::fromRle(width, height, std::move(runs)));
  return std::make_shared<const ObjectMaskAnnotationData>(std::move(mask), trackingUid,
                                                          std::move(classifications),
                                                          std::move(attributes), uncertainty);
}

// --- SegmentationMaskRle ------------------------------------------------------------------------

SegmentationMaskRle::SegmentationMaskRle(int imageWidth, int imageHeight, Rect rect,
                                         std::shared_ptr<const RunList> rle)
    : imageWidth_(imageWidth),
      imageHeight_(imageHeight),
      rect_(rect),
      rle_(rle ? std::move(rle) : std::make_shared<const RunList>()) {}

QPainterPath SegmentationMaskRle::getPath() const {
  if (cachedPath_) return *cachedPath_;
  QPainterPath path;
  const double rowLength = rect_.right - rect_.left;
  // Rows past the rectangle's bottom lie outside it; a run list that claims them is cut there
  // rather than drawn (and allocated) without bound.
  const double rows = std::ceil(rect_.bottom - rect_.top);
  if (std::isfinite(rowLength) && rowLength > 0 && std::isfinite(rows) && rows > 0) {
    double row = 0, col = 0;
    const RunList& runs = *rle_;
    for (std::size_t i = 0; i < runs.size() && row < rows; ++i) {
      const double run = runs[i] < 0 ? 0.0 : static_cast<double>(runs[i]);
      const double end = col + run;
      double lastRow = row, endCol = end;
      if (end >= rowLength) {
        lastRow = row + 1 + std::floor((end - rowLength) / rowLength);
        endCol = std::fmod(end - rowLength, rowLength);
      }
      if (i & 1) {
        const double stop = std::min(lastRow, rows - 1);
        for (double j = row; j <= stop; ++j) {
          double from = 0, to = rowLength;
          if (lastRow == row) {
            from = col;
            to = end;
          } else if (j == row) {
            from = col;
          } else if (j == lastRow) {
            to = endCol;
          }
          if (!(to > from)) continue;  // nothing of the run in this row
          path.addRect(QRectF(rect_.left + from, rect_.top + j, to - from, 1.0));
        }
      }
      row = lastRow;
      col = endCol;
    }
  }
  cachedPath_ = path;
  return path;
}

Rect SegmentationMaskRle::getAnnotationEnclosingRect() const {
  if (cachedEnclosingRect_) return *cachedEnclosingRect_;
  const QRectF b = getPath().boundingRect();
  cachedEnclosingRect_ = Rect::fromLTRB(b.left(), b.top(), b.right(), b.bottom());
  return *cachedEnclosingRect_;
}

bool SegmentationMaskRle::operator==(const SegmentationMaskRle& other) const {
  return imageWidth_ == other.imageWidth_ && imageHeight_ == other.imageHeight_ &&
         rect_ == other.rect_ && rle_ == other.rle_;
}

std::size_t SegmentationMaskRle::hashCode() const {
  std::size_t h = std::hash<int>()(imageWidth_);
  h = combine(h, std::hash<int>()(imageHeight_));
  for (double v : {rect_.left, rect_.top, rect_.right, rect_.bottom}) h = combine(h, std::hash<double>()(v));
  h = combine(h, std::hash<const void*>()(rle_.get()));
  for (std::int64_t v : *rle_) h = combine(h, std::hash<std::int64_t>()(v));
  return h;
}

bool ImageSegmentationAnnotationData::equals(const AnnotationData& other) const {
  const auto* o = dynamic_cast<const ImageSegmentationAnnotationData*>(&other);
  return o && data_ == o->data_ && imageName_ == o->imageName_;
}

}  // namespace ostrel_common
