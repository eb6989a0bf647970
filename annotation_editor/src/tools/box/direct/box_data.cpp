#include "annotation_editor/src/tools/box/direct/box_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {

std::pair<QRectF, QRectF> BoxData::getHitTestRects(double bandWidth) const {
  if (cache_ && (cache_->bandWidth == bandWidth || std::abs(cache_->bandWidth - bandWidth) < 0.0001)) {
    return {cache_->outer, cache_->inner};
  }
  const double h = bandWidth / 2;
  const QRectF outer(left_ - h, top_ - h, width_ + bandWidth, height_ + bandWidth);
  const QRectF inner(left_ + h, top_ + h, width_ - bandWidth, height_ - bandWidth);
  cache_ = HitTestCache{bandWidth, outer, inner};
  return {outer, inner};
}

namespace {
// Left and top edges inclusive, right and bottom exclusive; nothing for a negative size.
bool holds(const QRectF& r, QPointF p) {
  return r.left() <= p.x() && p.x() < r.left() + r.width() && r.top() <= p.y() && p.y() < r.top() + r.height();
}
}  // namespace

bool BoxData::hitsOutline(QPointF point, double bandWidth) const {
  const auto [outer, inner] = getHitTestRects(bandWidth);
  return holds(outer, point) && !holds(inner, point);
}

nlohmann::ordered_json BoxDataSerializer::toJson(const BoxData& box) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["left"] = box.left();
  json["top"] = box.top();
  json["width"] = box.width();
  json["height"] = box.height();
  return json;
}

BoxData BoxDataSerializer::fromJson(const nlohmann::ordered_json& json) {
  static constexpr const char* kKeys[] = {"left", "top", "width", "height"};
  double values[4];
  for (int i = 0; i < 4; ++i) {
    const auto it = json.is_object() ? json.find(kKeys[i]) : json.end();
    if (it == json.end() || it->is_null()) {
      throw ostrel_common::FormatException("Unable to parse to BoxData. Invalid JSON " + json.dump());
    }
    values[i] = ostrel_common::DoubleParser::toDoubleTypeSafe(*it);
  }
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace annotation_editor
