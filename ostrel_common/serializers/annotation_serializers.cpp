#include "ostrel_common/serializers/annotation_serializers.h"

#include <charconv>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_common/shared/customer_specific_checks.h"

namespace ostrel_common {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void typeError(std::string_view key, std::string_view expected) {
  throw ArgumentError("`" + std::string(key) + "` must be " + std::string(expected));
}

// The value of a required key; ArgumentError when it is absent or null.
const Json& required(const Json& object, std::string_view key) {
  if (!object.is_object()) throw ArgumentError("Expected a JSON object around `" + std::string(key) + "`");
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) throw ArgumentError("`" + std::string(key) + "` is missing");
  return *it;
}

// The value of an optional key; null when absent or null.
const Json* optional(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

const Json& requiredList(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_array()) typeError(key, "a list");
  return value;
}

std::string requiredText(const Json& object, std::string_view key) {
  const Json& value = required(object, key);
  if (!value.is_string()) typeError(key, "a text");
  return value.get<std::string>();
}

std::int64_t toInteger(const Json& value, std::string_view key) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) typeError(key, "an integer in range");
    return static_cast<std::int64_t>(u);
  }
  typeError(key, "an integer");
}

int toInt(const Json& value, std::string_view key) {
  const std::int64_t v = toInteger(value, key);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) typeError(key, "an integer in range");
  return static_cast<int>(v);
}

// A coordinate: a JSON number, or a text holding a real number.
double toDouble(const Json& value) {
  if (value.is_null()) throw ArgumentError("A coordinate is missing");
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    double result = 0;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), result);
    if (view.empty() || ec != std::errc() || end != view.data() + view.size()) {
      throw FormatException("Invalid double: " + text);
    }
    return result;
  }
  throw ArgumentError("Can't convert to double: " + value.dump());
}

double coordinate(const Json& object, std::string_view key) {
  if (!object.is_object()) throw ArgumentError("Expected a JSON object with `" + std::string(key) + "`");
  const auto it = object.find(key);
  return toDouble(it == object.end() ? Json() : *it);
}

Offset point(const Json& object) { return {coordinate(object, "x"), coordinate(object, "y")}; }

std::optional<Polyline2dEdgeCurve> curveFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto cp1 = value.find("cp1");
  const auto cp2 = value.find("cp2");
  if (cp1 == value.end() || cp2 == value.end() || !cp1->is_object() || !cp2->is_object()) return std::nullopt;
  return Polyline2dEdgeCurve{point(*cp1), point(*cp2)};
}

std::optional<QUuid> uuidFromJson(const Json& object, std::string_view key) {
  const Json* value = optional(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) typeError(key, "a text");
  const auto parsed = tryParseUuid(value->get_ref<const std::string&>());
  if (!parsed) throw FormatException("`" + std::string(key) + "` is not a valid UUID: " + value->get<std::string>());
  return parsed;
}

struct Classification {
  Polyline2dEdgeClassificationBy by;
  std::vector<std::int64_t> edgesClasses;
};

Classification classificationFromJson(const Json& json) {
  Classification c;
  c.by.name = requiredText(json, "name");
  for (const Json& cls : requiredList(json, "classes")) {
    if (!cls.is_string()) typeError("classes", "a list of texts");
    c.by.classes.push_back(cls.get<std::string>());
  }
  for (const Json& index : requiredList(json, "edges_classes")) c.edgesClasses.push_back(toInteger(index, "edges_classes"));
  return c;
}

Polyline2dClassifications classificationsOfPair(const std::vector<Classification>& classifications, std::size_t pair) {
  Polyline2dClassifications result;
  for (const Classification& c : classifications) {
    if (pair >= c.edgesClasses.size()) continue;
    const std::int64_t index = c.edgesClasses[pair];
    if (index < 0 || static_cast<std::uint64_t>(index) >= c.by.classes.size()) continue;
    result.push_back(Polyline2dEdgeClassificationResult::create(c.by, c.by.classes[static_cast<std::size_t>(index)]));
  }
  return result;
}

const Polyline2dVertex& vertexAt(const std::vector<Polyline2dVertex>& vertices, std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= vertices.size()) {
    throw IndexError("Edge index " + std::to_string(index) + " is outside the " + std::to_string(vertices.size()) +
                     " vertices");
  }
  return vertices[static_cast<std::size_t>(index)];
}

Polyline2d::Ptr fromGraphLikePolylineJson(const Json& json, const std::optional<std::string>& imageUrl,
                                          const std::optional<QUuid>& objectUid) {
  std::optional<int> axes;
  if (const Json* value = optional(json, "axes")) axes = toInt(*value, "axes");
  const int n = axes.value_or(2);
  // Fewer than two numbers per vertex describe no vertex; stepping by them would not advance.
  if (n < 2) throw IndexError("`axes` must be at least 2, got " + std::to_string(n));

  const Json& points = requiredList(json, "points");
  std::vector<Polyline2dVertex> vertices;
  std::optional<std::vector<double>> zValues;
  if (n == 3) zValues.emplace();
  const std::size_t step = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < points.size(); i += step) {
    const std::size_t needed = n == 3 ? 3 : 2;
    if (i + needed > points.size()) throw IndexError("`points` ends in the middle of a vertex");
    vertices.push_back(Polyline2dVertex::create({toDouble(points[i]), toDouble(points[i + 1])}));
    if (zValues) zValues->push_back(toDouble(points[i + 2]));
  }

  std::vector<Classification> classifications;
  if (const Json* list = optional(json, "edges_classifications")) {
    if (!list->is_array()) typeError("edges_classifications", "a list");
    for (const Json& entry : *list) classifications.push_back(classificationFromJson(entry));
  }
  const Json* curves = optional(json, "edges_curves");
  if (curves && !curves->is_array()) curves = nullptr;

  const Json& edgesJson = requiredList(json, "edges");
  if (edgesJson.size() % 2 != 0) throw IndexError("`edges` ends in the middle of a pair");
  std::vector<Polyline2dEdge> edges;
  for (std::size_t b = 0; b < edgesJson.size(); b += 2) {
    const std::size_t pair = b / 2;
    const std::int64_t from = toInteger(edgesJson[b], "edges");
    const std::int64_t to = toInteger(edgesJson[b + 1], "edges");
    const Polyline2dClassifications pairClasses = classificationsOfPair(classifications, pair);
    if (to >= 0) {
      std::optional<Polyline2dEdgeCurve> curve;
      if (curves && pair < curves->size()) curve = curveFromJson((*curves)[pair]);
      edges.push_back({vertexAt(vertices, from), vertexAt(vertices, to), pairClasses, curve});
    } else {
      const std::int64_t last = -to;
      vertexAt(vertices, from);
      if (last > from) vertexAt(vertices, last);
      for (std::int64_t i = from + 1; i <= last; ++i) {
        edges.push_back({vertexAt(vertices, i - 1), vertexAt(vertices, i), pairClasses, std::nullopt});
      }
    }
  }

  Polyline2dType type = Polyline2dType::complex;
  if (const Json* value = optional(json, "type")) {
    if (!value->is_string()) typeError("type", "a text");
    type = Polyline2dTypeSerializer::fromJsonValue(value->get<std::string>());
  }

  Polyline2d::Options options;
  options.axes = axes;
  options.zValues = std::move(zValues);
  options.trackingUid = objectUid ? objectUid : uuidFromJson(json, "trackingUid");
  options.sequenceUid = uuidFromJson(json, "sequenceUid");
  if (const Json* name = optional(json, "objectName")) {
    if (!name->is_string()) typeError("objectName", "a text");
    options.object = AnnotationObject::fromNames(name->get<std::string>(), requiredText(json, "objectNamePlural"));
  }
  options.classificationPipeline = PolygonDataSerializer::classificationPipelineForImage(imageUrl);
  return Polyline2d::create(edges, type, std::move(vertices), std::move(options));
}

Polyline2d::Ptr fromLegacyJson(const Json& json, const std::optional<QUuid>& objectUid) {
  const Json* verticesJson = optional(json, "vertices");
  if (!verticesJson) throw FormatException("`vertices` is missing in JSON");
  if (!verticesJson->is_array()) throw FormatException("`vertices` must be a list");
  std::vector<Offset> positions;
  positions.reserve(verticesJson->size());
  for (const Json& vertex : *verticesJson) positions.push_back(point(vertex));

  bool closed = true;
  if (const Json* value = optional(json, "closed")) {
    if (!value->is_boolean()) typeError("closed", "a boolean");
    closed = value->get<bool>();
  }

  const Json* curves = optional(json, "edges_curves");
  if (!curves || !curves->is_array() || curves->empty()) {
    return Polyline2d::fromVerticesPositionsList(closed, positions, objectUid);
  }
  std::vector<Polyline2dVertex> vertices;
  vertices.reserve(positions.size());
  for (const Offset& position : positions) vertices.push_back(Polyline2dVertex::create(position));
  const std::size_t count = vertices.size();
  const bool closedLoop = closed && count > 2;
  const std::size_t edgeCount = count < 2 ? 0 : (closedLoop ? count : count - 1);
  std::vector<Polyline2dEdge> edges;
  for (std::size_t i = 0; i < edgeCount; ++i) {
    std::optional<Polyline2dEdgeCurve> curve;
    if (i < curves->size()) curve = curveFromJson((*curves)[i]);
    edges.push_back({vertices[i], vertices[(i + 1) % count], {}, curve});
  }
  Polyline2d::Options options;
  options.trackingUid = objectUid;
  return Polyline2d::create(edges, closed ? Polyline2dType::singleLineClosed : Polyline2dType::singleLineOpen,
                            std::move(vertices), std::move(options));
}

}  // namespace

Polyline2d::Ptr PolygonDataSerializer::fromJson(const nlohmann::ordered_json& json,
                                                const std::optional<std::string>& imageUrl,
                                                const std::optional<QUuid>& objectUid) {
  if (!json.is_object()) throw ArgumentError("Polygon data must be a JSON object");
  if (json.contains("vertices")) return fromLegacyJson(json, objectUid);
  return fromGraphLikePolylineJson(json, imageUrl, objectUid);
}

std::vector<Polyline2dEdgeClassificationBy> PolygonDataSerializer::classificationPipelineForImage(
    const std::optional<std::string>& imageUrl) {
  if (!imageUrl || !CustomerSpecificChecks::isTamberImage(imageUrl)) return {};
  return {Polyline2dEdgeClassificationBy{"occlusion", {"occluded", "visible"}}};
}

SegmentationMaskRle SegmentationMaskRleSerializer::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw ArgumentError("Mask data must be a JSON object");
  const int imageWidth = toInt(required(json, "image_width"), "image_width");
  const int imageHeight = toInt(required(json, "image_height"), "image_height");
  // Reals as the server writes them; integers are taken as well.
  const auto real = [&json](std::string_view key) {
    const Json& value = required(json, key);
    if (!value.is_number()) typeError(key, "a number");
    return value.get<double>();
  };
  const double left = real("left");
  const double top = real("top");
  const double width = real("width");
  const double height = real("height");
  auto runs = std::make_shared<SegmentationMaskRle::RunList>();
  const Json& rle = requiredList(json, "rle");
  runs->reserve(rle.size());
  for (const Json& run : rle) runs->push_back(toInteger(run, "rle"));
  return SegmentationMaskRle(imageWidth, imageHeight, Rect::fromLTWH(left, top, width, height), std::move(runs));
}

Polyline2dType Polyline2dTypeSerializer::fromJsonValue(const std::string& value) {
  if (value == "complex") return Polyline2dType::complex;
  if (value == "singleLineClosed") return Polyline2dType::singleLineClosed;
  if (value == "singleLineOpen") return Polyline2dType::singleLineOpen;
  throw FormatException("Unknown polyline type: " + value);
}

}  // namespace ostrel_common
